// SPDX-License-Identifier: MIT
#include "app/project.h"

int main() { rt::startUp(kelvarinProject); }
