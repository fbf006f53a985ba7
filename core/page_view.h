#pragma once

void PageView();
