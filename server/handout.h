// The students' hand-out: each one's name, group, the server's address and
// sign-in code, and nothing of the variant's values.
//
//   HandoutCsv({{"Иванов Иван", "ЭТ-21", code "K7QF-…"}}, "http://lab:8080/")
//     -> "student,group,address,code\r\nИванов Иван,ЭТ-21,http://lab:8080/,K7QF-…\r\n"
//   HandoutHtml(…) -> a page to print, a card a student, every text escaped
#pragma once

#include <string>
#include <vector>

#include "server/class-store.h"

namespace twoport::server {

std::string HandoutCsv(const std::vector<ClassStudent>& students, const std::string& address);
std::string HandoutHtml(const std::vector<ClassStudent>& students, const std::string& address);
// & < > " ' as character references.
std::string EscapedHtml(const std::string& text);

}  // namespace twoport::server
