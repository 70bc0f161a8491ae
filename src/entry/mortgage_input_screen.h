#pragma once

namespace prepay {

struct Run;

// The input screen's form: the cleared screen, every label, and beside each
// the value held now (the working date fields for the next payment).
void DrawMortgageInputScreen(Run& run);

}  // namespace prepay
