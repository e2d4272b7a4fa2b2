#include "zibberm.h"

void doZibberMonster() {}
