#include "settings/file_name.h"

std::string FileName;
