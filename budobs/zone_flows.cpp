#include "budobs/zone_flows.hpp"
