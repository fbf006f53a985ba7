// The main menu: the parameter boxes and the two ways out of them.
#pragma once

// What the user chose to do when the main menu was left.
enum class MenuChoice {
  kPrint,      // "Печать": the chosen file is opened in the page view
  kEndOfWork,  // "Конец работы"
};

struct MainMenuState {
  // The next MainMenu starts as just after a file choice, on "Шрифт" (the
  // program was started with a file named).
  bool FileJustChosen = false;
};
extern MainMenuState MainMenuData;

inline void ResetMainMenu() {
  MainMenuData = MainMenuState{};
}

MenuChoice MainMenu();
