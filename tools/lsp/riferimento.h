// The authors' reference, docs/sorgenti.md, built into the tool: the hover
// over a key shows its paragraph in the reference's own words.
#pragma once

#include <string>
#include <string_view>

extern const std::string_view riferimento_sorgenti;

// The paragraph of `riferimento` that starts with `inizio`, up to the next
// empty line; for a heading ("### ..."), the first paragraph of prose under
// it. Empty when there is none.
std::string paragrafo(std::string_view riferimento, std::string_view inizio);
