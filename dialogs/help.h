/*
 * Declares the blocking call that shows one numbered help topic.
 */
#pragma once

void ShowHelp(int topic);
