// The device row of the main menu: the four devices "C:", "A:", "B:" and a
// free place for any drive letter, the checks made before a device is
// accepted, and making the accepted device's drive current.
#pragma once

#include <string>

// Moves over the devices and returns once the user has accepted one that
// passed CheckDrive; changes CurrentDevice and may retype entry 4's letter.
void DeviceRow();

// Takes the current entry's ChosenFile as FileName, shows it and marks the
// device, and makes the entry's drive the current drive. When the machine has
// no such drive it shows the "no such device" message and returns false; the
// current drive then stays as it was.
bool ActivateDevice();

// Waits for a key with Caps Lock forced on and every other lock and shift
// state off; returns a menu key ('1'..'4', '6'..'9', 'R', 'H'). On the free
// place a typed Latin letter names its drive.
char ReadDeviceKey();

// Drive number 1 (A) .. 26 (Z): true when the drive may be used. When it may
// not, its message has been shown and a key has been waited for.
bool CheckDrive(int drive_number);

// The two messages of the device row, shown at (59, 6) in three rows of 20;
// both sound the bell, wait 1000 ms and then for any key.
void ShowNoSuchDeviceMessage();
void ShowNoDisketteMessage();
