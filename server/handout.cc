/*
 * Builds the same list of students into two hand-outs, a CSV and a page to print, by appending to
 * one string in list order. Each format escapes in its own way: names, groups and the address go
 * through CsvField in the one, and through EscapedHtml in the other. An empty list still gives the
 * CSV's header line, or a page without cards.
 */
#include "server/handout.h"

#include "tools/readings-output.h"

namespace twoport::server {

// A single pass over the input, so the "&" of a reference just written is not escaped again.
std::string EscapedHtml(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string HandoutCsv(const std::vector<ClassStudent>& students, const std::string& address) {
  std::string csv = "student,group,address,code\r\n";
  for (const ClassStudent& s : students)
    csv += CsvField(s.name) + "," + CsvField(s.group) + "," + CsvField(address) + "," + s.code + "\r\n";
  return csv;
}

std::string HandoutHtml(const std::vector<ClassStudent>& students, const std::string& address) {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>Коды входа в класс</title>\n<style>\n"
      "body { font-family: sans-serif; }\n"
      ".card { border: 1px dashed #555; padding: 0.8em 1em; margin: 0 0 0.6em; break-inside: avoid; }\n"
      ".code { font: 1.4em monospace; letter-spacing: 0.1em; }\n"
      "</style>\n</head>\n<body>\n";
  for (const ClassStudent& s : students) {
    // An empty group drops its comma too, leaving the name alone.
    html += "<div class=\"card\">\n<div>" + EscapedHtml(s.name) + (s.group.empty() ? "" : ", " + EscapedHtml(s.group)) +
            "</div>\n<div>Адрес: " + EscapedHtml(address) + "</div>\n<div>Код входа: <span class=\"code\">" +
            EscapedHtml(s.code) + "</span></div>\n</div>\n";
  }
  html += "</body>\n</html>\n";
  return html;
}

}  // namespace twoport::server
