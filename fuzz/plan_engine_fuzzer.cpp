// Feeds the input as a request of the interactive plan's page, whose data and
// what-if a client can alter, to the engine the page runs, and checks what the
// page relies on: the answer is JSON, either a plan with its edition, every
// schedule figure a number, or a refusal naming a what-if key (or none, for
// data that cannot be read) and why. A what-if refused was asked of data
// that, with no what-if, is answered with a plan.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "export/plan_engine.h"
#include "model/month_table.h"

namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& what, std::string_view request) {
  std::fprintf(stderr, "prepay fuzz: %s\n--- request ---\n%.*s\n", what.c_str(),
               static_cast<int>(request.size()), request.data());
  std::abort();
}

json Answer(std::string_view request) {
  std::string text;
  try {
    text = prepay::AnswerPlanRequest(request);
  } catch (const std::exception& error) {
    Fail(std::string("escaping exception: ") + error.what(), request);
  } catch (...) {
    Fail("escaping exception", request);
  }
  json answer = json::parse(text, nullptr, false);
  if (answer.is_discarded() || !answer.is_object())
    Fail("the answer is no JSON object: " + text.substr(0, 200), request);
  return answer;
}

bool IsRefusal(const json& answer) {
  if (answer.size() != 1 || !answer.contains("refused"))
    return false;
  const json& refused = answer["refused"];
  const auto field = refused.find("field");
  const auto message = refused.find("message");
  if (!refused.is_object() || field == refused.end() || !field->is_string() ||
      message == refused.end() || !message->is_string() || message->get<std::string>().empty())
    return false;
  const std::string key = field->get<std::string>();
  return key.empty() || key == "extra_monthly" || key == "lump_sum" || key == "investment_rate";
}

// A figure the engine could not compute is written as null.
bool AllNumbers(const json& row) {
  for (const json& value : row) {
    if (value.is_null() || (value.is_structured() && !AllNumbers(value)))
      return false;
  }
  return true;
}

void CheckPlan(const json& answer, std::string_view request) {
  if (answer.size() != 2 || !answer.contains("plan") || !answer["plan"].is_object() ||
      !answer.contains("edition") || !answer["edition"].is_object())
    Fail("the answer is neither a plan nor a refusal: " + answer.dump().substr(0, 200), request);
  const json& months = answer["edition"]["months"];
  if (!months.is_array() || months.empty() ||
      months.size() > static_cast<std::size_t>(prepay::MaxScheduleMonths))
    Fail("the edition has " + std::to_string(months.size()) + " months", request);
  for (const json& month : months) {
    if (!AllNumbers(month))
      Fail("an edition month without a number: " + month.dump(), request);
  }
  const json& schedules = answer["plan"]["schedules"];
  for (const json& schedule : schedules) {
    for (const json& row : schedule) {
      if (!AllNumbers(row))
        Fail("a schedule row without a number: " + row.dump(), request);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // A page's request is a few kilobytes; longer ones only repeat lump sums.
  if (size > 8192)
    return -1;
  const std::string_view request(reinterpret_cast<const char*>(data), size);
  const json answer = Answer(request);
  if (!IsRefusal(answer)) {
    CheckPlan(answer, request);
    return 0;
  }
  if (answer["refused"]["field"] == "")
    return 0;
  // Only the what-if was refused: the page's own plan stands.
  const json parsed = json::parse(request, nullptr, false);
  const json alone = Answer(json{{"data", parsed["data"]}, {"what_if", json::object()}}.dump());
  if (IsRefusal(alone))
    Fail("the what-if is refused, and without it the data: " + alone.dump(), request);
  return 0;
}
