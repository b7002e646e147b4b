// What the program does once its application object exists and before any
// window is built: the decimal separator from the user's locale, the
// application's names and the program icon.
#pragma once

void PrepareApplication();
