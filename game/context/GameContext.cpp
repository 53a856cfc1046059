#include "game/context/GameContext.h"
