// What the editor asks of one source text, answered from the text alone
// (no build): the hover over a key or a value, the inlay hints that name a
// long line's values, completion of keys and section heads, signature help
// while a line's values are written, and the outline of sections, stations,
// signals, slowdowns and signs. Each answer is the protocol's JSON.
#pragma once

#include <nlohmann/json.hpp>

#include "diagnosi/diagnostica.h"
#include "testo_documento.h"

struct documento_sorgente {
  const testo_documento& testo;
  sorgente_build sorgente;  // linea or treno
  codifica_posizioni codifica;
};

// A Hover, or null where there is nothing to say.
nlohmann::json passaggio(const documento_sorgente& d, posizione_lsp p);
// The InlayHint array for the lines of `r`.
nlohmann::json suggerimenti(const documento_sorgente& d, intervallo_lsp r);
// The CompletionItem array at `p`; with `snippet`, a key comes with its
// values as placeholders.
nlohmann::json completamento(const documento_sorgente& d, posizione_lsp p, bool snippet);
// A SignatureHelp, or null off a key's values.
nlohmann::json aiuto_firma(const documento_sorgente& d, posizione_lsp p);
// The DocumentSymbol array.
nlohmann::json simboli(const documento_sorgente& d);
