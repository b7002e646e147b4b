// The model's own texts as JSON, for the page's browser test to compare
// what the page shows with: the refusals of recording (RecordRefusalText,
// the failed one with the error text given as %1), table 1's columns and
// the most rows a protocol holds.
//   model-texts -> {"refusals": {"nothing": "Показаний ещё нет: …", …}, "measurementHeader": ["№", …]}
#include <cstdio>
#include <string>
#include <string_view>

#include "exercise/measurement-table.h"
#include "exercise/protocol-file.h"
#include "exercise/protocol-record.h"

namespace {

std::string Json(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

int main() {
  using twoport::RecordRefusal;
  const std::pair<const char*, RecordRefusal> refusals[] = {{"nothing", RecordRefusal::kNothingYet},
                                                            {"failed", RecordRefusal::kFailed},
                                                            {"source-off", RecordRefusal::kSourceOff},
                                                            {"zero-voltage", RecordRefusal::kZeroVoltage},
                                                            {"full", RecordRefusal::kFull}};
  std::string out = "{\"refusals\": {";
  for (const auto& [key, refusal] : refusals) {
    if (out.back() != '{') out += ", ";
    out += Json(key) + ": " + Json(twoport::RecordRefusalText(refusal, "%1"));
  }
  out += "}, \"measurementHeader\": [";
  for (int c = 0; c < twoport::kMeasurementColumnCount; ++c) {
    if (c > 0) out += ", ";
    out += Json(twoport::MeasurementHeaderText(static_cast<twoport::MeasurementColumn>(c)));
  }
  out += "], \"rowLimit\": " + std::to_string(twoport::kMaxProtocolRows) + "}\n";
  std::fputs(out.c_str(), stdout);
}
