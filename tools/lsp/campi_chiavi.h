// The keys of the two source texts as the editor shows them: for each key,
// the values its line holds in the order the reader reads them (name, unit,
// type, where each goes in the files built), how the reader recognises it,
// and where docs/sorgenti.md describes it. Hover, inlay hints, signature help
// and completion all take their words from this one table; a test holds it to
// the reader (a line with exactly these values reads no more and no fewer).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reader/chiavi_note.h"

// How the reader reads a value.
enum class tipo_campo : uint8_t { long32, integer16, byte8, testo };

// What the build makes of the number read, for the hover to show it.
enum class resa_campo : uint8_t {
  come_letto,      // stored as read
  pendenza,        // + 100, kept to 8 bits
  velocita,        // km/h divided by 5 and rounded, 0..255
  basso_8_bit,     // kept to its low 8 bits
  basso_16_bit,    // kept to its low 16 bits
};

struct campo_chiave {
  std::string_view nome;   // "posizione", "ore dell'orario", ...
  std::string_view breve;  // the inlay hint: "pos", "ore", ...
  std::string_view unita;  // "m", "km/h", "" for none
  // Where it goes, in words; "{voce}" stands for the record of the line
  // (a station's, a sign's) when it is known.
  std::string_view destinazione;
  tipo_campo tipo = tipo_campo::long32;
  resa_campo resa = resa_campo::come_letto;
};

// The record a line's values go to, counted from its place in the text.
enum class voce_riga : uint8_t { nessuna, stazione, cartello };

struct chiave_sorgente {
  std::string_view nome;  // as authors write it: "pendenza", "stazione", ...
  parte_testo parte;
  // Whether the key field `campo` (as written) and `minuscolo` (lower case)
  // is this key, by the reader's own words.
  bool (*riconosce)(std::string_view campo, std::string_view minuscolo);
  std::span<const campo_chiave> campi;
  // The start of its paragraph in docs/sorgenti.md (a heading: the first
  // paragraph under it).
  std::string_view paragrafo;
  voce_riga voce = voce_riga::nessuna;
};

// Every key of part `p`, in the order the reader tries them.
std::span<const chiave_sorgente> chiavi_sorgente(parte_testo p);

// The keys the key field `campo` is in part `p`, in the order the reader
// reads their values: usually one, none for a field that is no key.
std::vector<const chiave_sorgente*> chiavi_del_campo(std::string_view campo, parte_testo p);

// The values a line of `chiavi` reads, in order.
std::vector<const campo_chiave*> campi_delle_chiavi(const std::vector<const chiave_sorgente*>& chiavi);

// The value `token` (as written, blanks around it allowed) as the build reads
// it and keeps it, in words: "300", "300, tenuto a 8 bit: 44", "8.5,
// arrotondato a 8"; or why it cannot be read.
std::string valore_letto(const campo_chiave& c, std::string_view token);

// `destinazione` with the record filled in ("`.sim` voce 2 `orario`").
std::string destinazione_di(const campo_chiave& c, std::optional<int32_t> voce);
