#include "tests/femenu/menu_engine_fixture.h"
