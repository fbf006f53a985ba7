/*
 * Declares the settings screen, which returns to its caller on Esc.
 */
#pragma once

void SettingsScreen();
