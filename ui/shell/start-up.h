// What the program does once its application object exists and before any
// window is built: the decimal separator from the user's locale, the
// application's names and the program icon. Then its windows, as one value.
//
//   QApplication application(argc, argv);
//   PrepareApplication();
//   BenchProgram program;  // FormCreate has run; Form3 is program.window
//   program.window.show();
#pragma once

#include "ui/bench/Unit3.h"
#include "ui/protocol/protocol-book.h"

void PrepareApplication();

// The protocol, which takes back the rows a program that has ended left in
// its recovery file, then the bench window as Form3 with the protocol's
// commands in its menu «Работа». The protocol comes first so that it
// outlives the window and the protocol window it owns.
struct BenchProgram {
  BenchProgram();
  BenchProgram(const BenchProgram&) = delete;
  BenchProgram& operator=(const BenchProgram&) = delete;

  ProtocolBook protocol;
  TForm3 window;  // runs FormCreate
};
