// The hover over a key shows its paragraph of the authors' reference
// (docs/sorgenti.md, built into the tool as riferimento_md) in the
// reference's own words.
#pragma once

#include <string>
#include <string_view>

#include "spiegazione.h"

// The paragraph of `riferimento` that starts with `inizio`, up to the next
// empty line; for a heading ("### ..."), the first paragraph of prose under
// it. Empty when there is none.
std::string paragrafo(std::string_view riferimento, std::string_view inizio);
