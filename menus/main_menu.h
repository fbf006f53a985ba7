#pragma once

void MainMenu();
