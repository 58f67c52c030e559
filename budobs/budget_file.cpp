#include "budobs/budget_file.hpp"
