#pragma once

#include <string_view>

namespace prepay {

// The interactive plan's parts, built into the export from web/ and the
// WebAssembly module (cmake/embed_plan_page.cmake).
std::string_view PlanPageTemplate();
std::string_view PlanPageStyle();
std::string_view PlanPageScript();
std::string_view PlanEngineBase64();
// "sha256-...": what the page's Content-Security-Policy lets run.
std::string_view PlanPageStyleHash();
std::string_view PlanPageScriptHash();

}  // namespace prepay
