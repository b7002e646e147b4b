// The protocol's header on the command line, as --derive and --verify print
// it. Only the values a file gives are printed in text and csv; json always
// names the five keys, "" for a value the file does not give. In text a
// value's control characters are escaped (EscapedControls).
//
// text: "Студент: Иванов Иван\nГруппа: ЭТ-21\nВариант: 7\nДата работы: 2024-05-14\n"
//       "Программа: twoport-bench 0.1.3\n"
// csv:  "student,Иванов Иван\r\ngroup,ЭТ-21\r\n…", the lines of the protocol file
// json: {"student": "Иванов Иван", "group": "ЭТ-21", "variant": "7", "date": "2024-05-14",
//        "program": "twoport-bench 0.1.3"}
#pragma once

#include <string>

#include "exercise/protocol-file.h"

namespace twoport {

std::string HeaderText(const ProtocolHeader& header);
std::string HeaderCsv(const ProtocolHeader& header);
std::string HeaderJson(const ProtocolHeader& header);

// The signs of φ set by hand, after the header, a line a test that has one:
// text: "Знак φ 1кз задан вручную: L\n"
// csv:  "sign-1кз,inductive\r\n", the lines of the protocol file
// json: {"1хх": null, "1кз": "inductive", "2хх": null, "2кз": null}
std::string HandSignsText(const HandSigns& signs);
std::string HandSignsCsv(const HandSigns& signs);
std::string HandSignsJson(const HandSigns& signs);

}  // namespace twoport
