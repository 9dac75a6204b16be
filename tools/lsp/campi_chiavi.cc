/*
 * Holds the table behind the editor's help for the two source texts. Each key of a part is a
 * `chiave_sorgente` that pairs a recogniser with its `campo_chiave` values, listed in the order
 * the reader reads them. `chiavi_sorgente` picks a part's table, `chiavi_del_campo` runs each
 * recogniser over a key field, and `campi_delle_chiavi` flattens the matches into one list of
 * values. `valore_letto` and `destinazione_di` then turn one value and its token into words. All
 * tables are constexpr statics, so the pointers and spans handed out stay valid for the whole
 * program.
 */
#include "campi_chiavi.h"

#include "model/arrotonda.h"
#include "model/cella.h"
#include "model/errore_lettura.h"
#include "reader/chiavi.h"
#include "reader/lettore_campi.h"

namespace {

using t = tipo_campo;
using r = resa_campo;

// --- the values of each key --------------------------------------------------

constexpr campo_chiave campi_lunghezza[] = {
    {"lunghezza del percorso", "L", "m", "`.sim` voce 84 `secondo`; le dimensioni della griglia e del tracciato"},
};
// The three kilometre-progression keys share these values; each `.sim` destination is taken in
// order of position. Entries that leave out type and outcome take the struct defaults: `long32`,
// stored as read.
constexpr campo_chiave campi_progressiva[] = {
    {"posizione del riferimento", "pos", "m", "`.sim` voci 81–83 `primo`, ordinate"},
    {"progressiva chilometrica", "prog", "m", "`.sim` voci 81–83 `secondo`, ordinate"},
    {"indicatore (1 aggiunge 100 m alla progressiva)", "ind", "", "`.sim` voci 81–83 `terzo`, ordinate"},
};
// Each background key reads one value into voce 85: `uno` goes to `primo`, `due` to `terzo`, `tre`
// to `secondo`.
constexpr campo_chiave campi_sfondo_uno[] = {{"sfondo uno", "valore", "", "`.sim` voce 85 `primo`"}};
constexpr campo_chiave campi_sfondo_due[] = {{"sfondo due", "valore", "", "`.sim` voce 85 `terzo`"}};
constexpr campo_chiave campi_sfondo_tre[] = {{"sfondo tre", "valore", "", "`.sim` voce 85 `secondo`"}};
// Both repetition values share voce 86 with the clock and sand values further down, each in its
// own member.
constexpr campo_chiave campi_ripetizione[] = {
    {"valore uno della ripetizione (multiplo di 50)", "uno", "m", "`.sim` voce 86 `primo`"},
    {"valore due della ripetizione (multiplo di 50)", "due", "m", "`.sim` voce 86 `secondo`"},
};
// The value read here applies to cells up to this position, exclusive; the grid gets it from the
// following line. The pendenza outcome adds 100 and keeps 8 bits, so a gradient of 200 shows as 44
// (300 less 256).
constexpr campo_chiave campi_pendenza[] = {
    {"posizione del cambio di pendenza", "pos", "m", "`.dat`: le celle fino ad arrotonda(posizione / 50) esclusa"},
    {"pendenza", "pend", "", "`.dat` strato `pendenza`, dalla riga seguente", t::long32, r::pendenza},
};
// This is the only table whose values go to `_linea.dat` rather than the `.dat` grid or the
// `.sim`.
constexpr campo_chiave campi_curva[] = {
    {"inizio della curva", "inizio", "m", "`_linea.dat`: il tracciato diritto fino a qui"},
    {"lunghezza della curva", "lung", "m", "`_linea.dat`: il tracciato in curva per questi metri"},
};
// Worked numbers: inizio 1000 and fine 2000 cover cells 20 to 39 of the `montagna` layer, that is
// 2000/50 − 1.
constexpr campo_chiave campi_montagna[] = {
    {"inizio del tratto di montagna", "inizio", "m", "`.dat` strato `montagna`, da arrotonda(inizio / 50)"},
    {"fine del tratto di montagna", "fine", "m", "`.dat` strato `montagna`, fino ad arrotonda(fine / 50 − 1)"},
    {"tipo di montagna (oltre 10: tipo − 10 con segni)", "tipo", "", "`.dat` strato `montagna`"},
};
// A position of 700 puts the type-14 cell at 700/50 + 1 = 15. The text goes to the `.sim` entry
// counted for this line through `voce_riga::cartello`.
constexpr campo_chiave campi_cartello[] = {
    {"posizione del cartello", "pos", "m", "`.dat` cella arrotonda(posizione / 50 + 1), tipo 14"},
    {"testo del cartello", "testo", "", "`.sim` voce {voce} `nome`", t::testo},
};
// All left values are read before all right ones, although each pair shares a `dato`. For example,
// vad 100 with vas 1 gives dato1 = 100/5 + 1 × 20 = 40, and strisces 2 with strisced 3 gives dato4
// = 23.
constexpr campo_chiave campi_indicatori[] = {
    {"posizione dell'indicatore", "pos", "m", "`.dat` cella arrotonda(posizione / 50 + 1), tipo 6"},
    {"velocità a sinistra, coppia a", "vas", "", "`.dat` `dato1` = arrotonda(vad / 5 + vas × 20)"},
    {"velocità a sinistra, coppia b", "vbs", "", "`.dat` `dato2` = arrotonda(vbd / 5 + vbs × 20)"},
    {"velocità a sinistra, coppia c", "vcs", "", "`.dat` `dato3` = arrotonda(vcd / 5 + vcs × 20)"},
    {"strisce a sinistra", "strisces", "", "`.dat` `dato4` = strisces × 10 + strisced"},
    {"velocità a destra, coppia a", "vad", "km/h", "`.dat` `dato1` = arrotonda(vad / 5 + vas × 20)"},
    {"velocità a destra, coppia b", "vbd", "km/h", "`.dat` `dato2` = arrotonda(vbd / 5 + vbs × 20)"},
    {"velocità a destra, coppia c", "vcd", "km/h", "`.dat` `dato3` = arrotonda(vcd / 5 + vcs × 20)"},
    {"strisce a destra", "strisced", "", "`.dat` `dato4` = strisces × 10 + strisced"},
};
// Mass percentage and car count both go to voce 84, beside the route length held in its `secondo`.
constexpr campo_chiave campi_massa[] = {{"percentuale di massa frenata", "%", "%", "`.sim` voce 84 `primo`"}};
constexpr campo_chiave campi_vetture[] = {{"numero delle vetture", "vetture", "", "`.sim` voce 84 `terzo`"}};
// The velocita outcome shows the byte stored in the grid: 130 km/h becomes 26.
constexpr campo_chiave campi_velocita[] = {
    {"posizione del cambio di velocità", "pos", "m", "`.dat`: le celle fino ad arrotonda(posizione / 50) esclusa"},
    {"velocità della linea", "km/h", "km/h", "`.dat` strato `velocita` (km/h / 5), dalla riga seguente", t::long32,
     r::velocita},
};
// Only the low 8 bits of the adhesion value reach the `aderenza` layer.
constexpr campo_chiave campi_aderenza[] = {
    {"posizione del cambio di aderenza", "pos", "m", "`.dat`: le celle fino ad arrotonda(posizione / 50) esclusa"},
    {"aderenza", "ader", "", "`.dat` strato `aderenza`, dalla riga seguente", t::long32, r::basso_8_bit},
};
// Unlike most values, the clock values are read as 16-bit integers.
constexpr campo_chiave campi_orologio[] = {
    {"ore dell'orologio", "ore", "h", "`.sim` voce 86 `intero3`", t::integer16},
    {"minuti dell'orologio", "min", "min", "`.sim` voce 86 `intero4`", t::integer16},
    {"secondi dell'orologio", "s", "s", "`.sim` voce 86 `intero5`", t::integer16},
};
constexpr campo_chiave campi_sabbia[] = {{"sabbia", "sabbia", "", "`.sim` voce 86 `intero1`", t::integer16}};
// Sx, s1–s3, rapp, dx and d1–d3 are read in that order, then tempo. Each dato packs a left and a
// right digit: s1 2 and d1 3 give dato1 = 23. With rapp 1, sx 2 and dx 1, dato4 = 10 + 6 + 1 = 17.
constexpr campo_chiave campi_segnale[] = {
    {"posizione del segnale", "pos", "m", "`.dat` cella arrotonda(posizione / 50 + 1), tipo 1"},
    {"sx, parte sinistra", "sx", "", "`.dat` `dato4` = rapp × 10 + sx × 3 + dx; tabelle di avvicinamento"},
    {"s1", "s1", "", "`.dat` `dato1` = s1 × 10 + d1", t::long32, r::basso_16_bit},
    {"s2", "s2", "", "`.dat` `dato2` = s2 × 10 + d2", t::long32, r::basso_16_bit},
    {"s3", "s3", "", "`.dat` `dato3` = s3 × 10 + d3", t::long32, r::basso_16_bit},
    {"rapp", "rapp", "", "`.dat` `dato4` = rapp × 10 + sx × 3 + dx"},
    {"dx, parte destra", "dx", "", "`.dat` `dato4` = rapp × 10 + sx × 3 + dx; tabelle di avvicinamento"},
    {"d1", "d1", "", "`.dat` `dato1` = s1 × 10 + d1", t::long32, r::basso_16_bit},
    {"d2", "d2", "", "`.dat` `dato2` = s2 × 10 + d2", t::long32, r::basso_16_bit},
    {"d3", "d3", "", "`.dat` `dato3` = s3 × 10 + d3", t::long32, r::basso_16_bit},
    {"tempo (se sx è 2; da 1 a 100 vale 101)", "tempo", "", "`.dat` byte `tempo`"},
};
// With x 1000 and l 500, the start is a type-3 cell at 21 and the end a type-2 cell at 31.
constexpr campo_chiave campi_rallentamento[] = {
    {"x, inizio del rallentamento", "x", "m", "`.dat` cella arrotonda(x / 50 + 1), tipo 3"},
    {"v, velocità del rallentamento", "v", "km/h", "`.dat` `dato1` dei punti di inizio, fine e avviso"},
    {"l, lunghezza del rallentamento", "l", "m", "`.dat` cella arrotonda((x + l) / 50 + 1), tipo 2"},
    {"f_tt", "f_tt", "", "`.dat` `dato3` dell'inizio e della fine"},
    {"f_ta (non 0: le quattro celle di preavviso)", "f_ta", "", "`.dat` celle di tipo 5 prima dell'avviso"},
    {"d_v", "d_v", "", "`.dat` `dato2` dei punti (non 0)"},
};
// Unlike the other positioned keys, this one uses posizione / 50 without the + 1.
constexpr campo_chiave campi_abbattimento[] = {
    {"posizione dell'abbattimento", "pos", "m", "`.dat` cella arrotonda(posizione / 50), tipo 12 o 13"},
    {"codice (0 o meno: nessun codice)", "codice", "", "`.dat` `dato1`", t::long32, r::basso_16_bit},
};
// Position, type and area come first, and the timetable comes last, before the name. For example,
// 8 h 30 min 15 s is stored as (480 + 30) × 60 + 15 = 30615 in `orario`. `area` is read but not
// stored as such: it only sets the start and end of the area.
constexpr campo_chiave campi_stazione[] = {
    {"posizione della fermata (multipla di 50)", "pos", "m", "`.sim` voce {voce} `terzo`"},
    {"tipo di stazione", "tipo", "", "`.sim` voce {voce} `tipo`", t::byte8},
    {"lunghezza dell'area (multipla di 100)", "area", "m", "non salvata: dà inizio e fine dell'area (`primo`, `secondo`)"},
    {"marca", "marca", "", "`.sim` voce {voce} `marca`", t::byte8},
    {"opzione 4", "op4", "", "`.sim` voce {voce} `opzione4`", t::byte8},
    {"opzione 3", "op3", "", "`.sim` voce {voce} `opzione3`", t::byte8},
    {"intero 1", "i1", "", "`.sim` voce {voce} `intero1`", t::integer16},
    {"intero 2", "i2", "", "`.sim` voce {voce} `intero2`", t::integer16},
    {"opzione 1", "op1", "", "`.sim` voce {voce} `opzione1`", t::byte8},
    {"intero 3", "i3", "", "`.sim` voce {voce} `intero3`", t::integer16},
    {"intero 4", "i4", "", "`.sim` voce {voce} `intero4`", t::integer16},
    {"intero 5", "i5", "", "`.sim` voce {voce} `intero5`", t::integer16},
    {"opzione 2", "op2", "", "`.sim` voce {voce} `opzione2`", t::byte8},
    {"ore dell'orario", "ore", "h", "`.sim` voce {voce} `orario` = (ore × 60 + minuti) × 60 + secondi"},
    {"minuti dell'orario", "min", "min", "`.sim` voce {voce} `orario` = (ore × 60 + minuti) × 60 + secondi"},
    {"secondi dell'orario", "s", "s", "`.sim` voce {voce} `orario` = (ore × 60 + minuti) × 60 + secondi"},
    {"nome della stazione", "nome", "", "`.sim` voce {voce} `nome`", t::testo},
};

// --- how the reader recognises them -------------------------------------------

bool c(std::string_view s, std::string_view parola) { return contiene(s, parola); }

// The general section matches its keys exactly, case included, but the route
// length.
constexpr chiave_sorgente tabella_generale[] = {
    {"lunghezza percorso", parte_testo::generale_linea,
     [](std::string_view, std::string_view m) { return c(m, "lunghezza") && c(m, "percorso"); }, campi_lunghezza,
     "**`lunghezza percorso, L`**"},
    {"progressiva chilometrica tre", parte_testo::generale_linea,
     [](std::string_view k, std::string_view) { return c(k, "progressiva") && c(k, "tre"); }, campi_progressiva,
     "**`progressiva chilometrica uno|due|tre"},
    {"progressiva chilometrica due", parte_testo::generale_linea,
     [](std::string_view k, std::string_view) { return c(k, "progressiva") && c(k, "due"); }, campi_progressiva,
     "**`progressiva chilometrica uno|due|tre"},
    {"progressiva chilometrica uno", parte_testo::generale_linea,
     [](std::string_view k, std::string_view) { return c(k, "progressiva") && c(k, "uno"); }, campi_progressiva,
     "**`progressiva chilometrica uno|due|tre"},
    {"sfondo uno", parte_testo::generale_linea,
     [](std::string_view k, std::string_view) { return c(k, "sfondo") && c(k, "uno"); }, campi_sfondo_uno,
     "**`sfondo uno|due|tre"},
    {"sfondo due", parte_testo::generale_linea,
     [](std::string_view k, std::string_view) { return c(k, "sfondo") && c(k, "due"); }, campi_sfondo_due,
     "**`sfondo uno|due|tre"},
    {"sfondo tre", parte_testo::generale_linea,
     [](std::string_view k, std::string_view) { return c(k, "sfondo") && c(k, "tre"); }, campi_sfondo_tre,
     "**`sfondo uno|due|tre"},
    {"ripetizione segnali", parte_testo::generale_linea,
     [](std::string_view k, std::string_view) { return c(k, "segnali") && c(k, "ripetizione"); }, campi_ripetizione,
     "**`ripetizione segnali 4 codici"},
};

// These recognisers test the lower-case form, so any case written matches. A field holding both
// "indicatori_v" and "cartello" would match both keys, and `chiavi_del_campo` would return the two
// of them.
constexpr chiave_sorgente tabella_profilo[] = {
    {"pendenza", parte_testo::profilo_linea, [](std::string_view, std::string_view m) { return c(m, "pendenza"); },
     campi_pendenza, "**`pendenza, posizione, pendenza`**"},
    {"curva", parte_testo::profilo_linea, [](std::string_view, std::string_view m) { return c(m, "curva"); },
     campi_curva, "**`curvas4, inizio, lunghezza`**"},
    {"montagna", parte_testo::profilo_linea, [](std::string_view, std::string_view m) { return c(m, "montagna"); },
     campi_montagna, "**`montagna, inizio, fine, tipo`**"},
    {"indicatori_v_max", parte_testo::profilo_linea,
     [](std::string_view, std::string_view m) { return c(m, "indicatori_v"); }, campi_indicatori,
     "**`indicatori_v_max, posizione"},
    {"cartello indicatore", parte_testo::profilo_linea,
     [](std::string_view, std::string_view m) { return c(m, "indicat") && c(m, "cartello"); }, campi_cartello,
     "**`cartello indicatore, posizione, testo`**", voce_riga::cartello},
};

// Lower-case substring tests again; "velocit" matches the field with or without a final accented
// letter. `stazione` is the one key here whose line counts a `.sim` record.
constexpr chiave_sorgente tabella_treno[] = {
    {"percentuale massa frenata", parte_testo::treno,
     [](std::string_view, std::string_view m) { return c(m, "frenata") && c(m, "massa"); }, campi_massa,
     "**`numero vetture`, `percentuale massa frenata`"},
    {"numero vetture", parte_testo::treno, [](std::string_view, std::string_view m) { return c(m, "vetture"); },
     campi_vetture, "**`numero vetture`, `percentuale massa frenata`"},
    {"velocita", parte_testo::treno, [](std::string_view, std::string_view m) { return c(m, "velocit"); },
     campi_velocita, "**`aderenza, posizione, aderenza`**"},
    {"aderenza", parte_testo::treno, [](std::string_view, std::string_view m) { return c(m, "aderenza"); },
     campi_aderenza, "**`aderenza, posizione, aderenza`**"},
    {"orologio", parte_testo::treno, [](std::string_view, std::string_view m) { return c(m, "orologio"); },
     campi_orologio, "**`numero vetture`, `percentuale massa frenata`"},
    {"sabbia", parte_testo::treno, [](std::string_view, std::string_view m) { return c(m, "sabbia"); }, campi_sabbia,
     "**`numero vetture`, `percentuale massa frenata`"},
    {"segnale", parte_testo::treno, [](std::string_view, std::string_view m) { return c(m, "segnale"); },
     campi_segnale, "### `segnale`"},
    {"rallentamento", parte_testo::treno, [](std::string_view, std::string_view m) { return c(m, "rallentamento"); },
     campi_rallentamento, "### `rallentamento`"},
    {"abbattimento", parte_testo::treno, [](std::string_view, std::string_view m) { return c(m, "abbattimento"); },
     campi_abbattimento, "### `abbattimento`"},
    {"stazione", parte_testo::treno, [](std::string_view, std::string_view m) { return c(m, "stazione"); },
     campi_stazione, "### `stazione`", voce_riga::stazione},
};

// The number `token` read as the reader reads a field of type `tipo`.
int64_t leggi_numero(std::string_view token, tipo_campo tipo) {
  // The token is copied into a std::string for `lettore_campi`, so the number goes through the
  // reader's own parsing and errors. Text fields never get here, because `valore_letto` returns
  // before the read. `long32` and any other type fall to `numero_long`.
  const std::string testo(token);
  lettore_campi l(testo);
  switch (tipo) {
    case tipo_campo::integer16: return l.numero_integer();
    case tipo_campo::byte8: return l.numero_byte();
    default: return l.numero_long();
  }
}

// Trims only spaces and tabs from both ends: "  300\t" gives "300". A token made only of blanks
// gives an empty view.
std::string_view senza_spazi(std::string_view s) {
  const size_t i = s.find_first_not_of(" \t");
  if (i == s.npos) return {};
  return s.substr(i, s.find_last_not_of(" \t") - i + 1);
}

}  // namespace

// Returns the static table for the part. The final empty span is reached only for a value outside
// the three named parts.
std::span<const chiave_sorgente> chiavi_sorgente(parte_testo p) {
  switch (p) {
    case parte_testo::generale_linea: return tabella_generale;
    case parte_testo::profilo_linea: return tabella_profilo;
    case parte_testo::treno: return tabella_treno;
  }
  return {};
}

// The field is lowered once with `minuscole_cp1252`, and each recogniser gets both forms. Every
// match is kept, in table order, so a field can yield several keys or none.
std::vector<const chiave_sorgente*> chiavi_del_campo(std::string_view campo, parte_testo p) {
  std::vector<const chiave_sorgente*> trovate;
  const std::string minuscolo = minuscole_cp1252(campo);
  for (const chiave_sorgente& k : chiavi_sorgente(p))
    if (k.riconosce(campo, minuscolo)) trovate.push_back(&k);
  return trovate;
}

// Concatenates the values of each key in turn; the pointers point into the constexpr tables.
std::vector<const campo_chiave*> campi_delle_chiavi(const std::vector<const chiave_sorgente*>& chiavi) {
  std::vector<const campo_chiave*> campi;
  for (const chiave_sorgente* k : chiavi)
    for (const campo_chiave& c : k->campi) campi.push_back(&c);
  return campi;
}

// Text comes back quoted and trimmed. A number the reader rejects becomes the reason with the
// build's Errore n. 25. A token containing '.' keeps its written form: "8.5 letto come 8", if that
// is what the reader returns. The outcome then adds what the build stores: velocita 1300 gives
// 260, which is over 255, so the byte warning is added. `basso_16_bit` adds a note only when the
// low 16 bits differ from the value.
std::string valore_letto(const campo_chiave& c, std::string_view token) {
  const std::string_view scritto = senza_spazi(token);
  if (c.tipo == tipo_campo::testo) return "\"" + std::string(scritto) + "\"";
  int64_t v = 0;
  try {
    v = leggi_numero(scritto, c.tipo);
  } catch (const errore_lettura& e) {
    return "non si legge (" + e.motivo + "): la costruzione si ferma con l'Errore n. 25";
  }
  std::string t = std::to_string(v);
  if (scritto.find('.') != scritto.npos) t = std::string(scritto) + " letto come " + t;
  switch (c.resa) {
    case resa_campo::come_letto: break;
    case resa_campo::pendenza: t += "; nella griglia " + std::to_string(basso8(v + 100)) + " (pendenza + 100, a 8 bit)"; break;
    case resa_campo::velocita: {
      const double q = arrotonda(static_cast<double>(v) / 5.0);
      if (q < 0 || q > 255)
        t += "; diviso per 5 non entra in un byte: Errore n. 25 quando la riga seguente scrive le celle";
      else
        t += "; nella griglia " + std::to_string(static_cast<int>(q)) + " (km/h / 5)";
      break;
    }
    case resa_campo::basso_8_bit: t += "; tenuto a 8 bit: " + std::to_string(basso8(v)); break;
    case resa_campo::basso_16_bit:
      if (basso16(v) != v) t += "; tenuto a 16 bit: " + std::to_string(basso16(v));
      break;
  }
  return t;
}

// Replaces only the first "{voce}" (six characters). With voce 2, "`.sim` voce {voce} `nome`"
// becomes "`.sim` voce 2 `nome`"; without a voce it reads "`.sim` voce della riga `nome`".
// Destinations without the placeholder come back unchanged.
std::string destinazione_di(const campo_chiave& c, std::optional<int32_t> voce) {
  std::string d(c.destinazione);
  const size_t i = d.find("{voce}");
  if (i != d.npos) d.replace(i, 6, voce ? std::to_string(*voce) : std::string("della riga"));
  return d;
}
