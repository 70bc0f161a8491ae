#include "export/interactive_plan.h"

#include <string_view>

#include "export/plan_engine.h"
#include "export/plan_page_assets.h"

namespace prepay {
namespace {

// Text as HTML shows it, in an element or a quoted attribute.
std::string Escaped(std::string_view text) {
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
      default:
        out += c;
    }
  }
  return out;
}

// JSON inside a <script> element: no "</script>" may close it early.
std::string InScript(std::string_view json) {
  std::string out;
  for (const char c : json) {
    if (c == '<')
      out += "\\u003c";
    else
      out += c;
  }
  return out;
}

// The template with each {{NAME}} replaced by its part.
std::string Filled(std::string_view page,
                   const std::vector<std::pair<std::string_view, std::string>>& parts) {
  std::string out;
  std::size_t at = 0;
  while (true) {
    const std::size_t open = page.find("{{", at);
    if (open == std::string_view::npos)
      break;
    const std::size_t close = page.find("}}", open);
    const std::string_view name = page.substr(open + 2, close - open - 2);
    out.append(page.substr(at, open - at));
    for (const auto& [key, value] : parts) {
      if (key == name)
        out += value;
    }
    at = close + 2;
  }
  out.append(page.substr(at));
  return out;
}

}  // namespace

std::string InteractivePlanHtml(const LoanPlan& loan, const PlanChoices& choices,
                                const std::string& prepared, const AdviserDetails& adviser) {
  // Nothing may be fetched: no source is allowed but the page's own style and
  // script, pictures written into it, and the module compiled from its bytes.
  const std::string policy =
      "default-src 'none'; script-src '" + std::string(PlanPageScriptHash()) +
      "' 'wasm-unsafe-eval'; style-src '" + std::string(PlanPageStyleHash()) +
      "'; img-src data:; base-uri 'none'; form-action 'none'";
  return Filled(PlanPageTemplate(),
                {{"POLICY", policy},
                 {"TITLE", Escaped("Personal Optional Payment Plan for " + loan.terms.clientName)},
                 {"STYLE", std::string(PlanPageStyle())},
                 {"SCRIPT", std::string(PlanPageScript())},
                 {"DATA", InScript(PlanPageData(loan.terms, choices, prepared, adviser))},
                 {"ENGINE", std::string(PlanEngineBase64())}});
}

}  // namespace prepay
