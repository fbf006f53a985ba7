// The main menu: the parameter boxes and the two ways out of them.
#pragma once

// What the user chose to do when the main menu was left.
enum class MenuChoice {
  kPrint,      // "Печать": the chosen file is opened in the page view
  kEndOfWork,  // "Конец работы"
};

MenuChoice MainMenu();
