/*
 * Builds a scenario in memory for the editor. costruisci_scenario runs a `lavoro` either over a
 * folder's texts or over a loose line/train pair, reading every text through the given
 * lettore_testi. Each text passes the size check in `accettabile` and is then converted by
 * `converti`, which records in `r.testi` the UTF-8 form that the editor's positions count in. A
 * folder is then checked by leggi_cartella_scenario, and compila_testi compiles the line and train
 * texts. Every diagnostic is stored against the path file_del_luogo gives for its place, and all
 * results land in the costruzione_lsp that `lavoro` only references.
 */
#include "costruzione_lsp.h"

#include "finish/compilazione.h"
#include "model/nomi_file.h"
#include "model/testo_autore.h"
#include "model/windows1252.h"
#include "platform/testo_percorso.h"
#include "sources/cartella_scenario.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view bom = "\xEF\xBB\xBF";

// A diagnostic placed in a folder file by its filename. With a positive row and column it spans
// one character; with 0 and 0 it marks the whole text.
diagnostica in_file(gravita g, codice_avviso c, const fs::path& file, int32_t riga, int32_t colonna, std::string testo) {
  diagnostica d;
  d.livello = g;
  d.codice = c;
  d.dove.sorgente = sorgente_build::cartella;
  d.dove.file = testo_percorso(file.filename());
  d.dove.riga = riga;
  d.dove.colonna = colonna;
  if (riga > 0 && colonna > 0) {
    d.dove.riga_fine = riga;
    d.dove.colonna_fine = colonna + 1;
  }
  d.testo = std::move(testo);
  return d;
}

struct lavoro {
  const scenario_lsp& s;
  const lettore_testi& leggi;
  costruzione_lsp& r;

  void aggiungi(const fs::path& file, diagnostica d) { r.diagnostiche.emplace_back(file, std::move(d)); }

  // Whether a text read is small enough to build; a longer one is a note.
  bool accettabile(const fs::path& file, const fonte_testo& f) {
    // testo_massimo_lsp is 64 MB. A text of 70.5 MB gives the note "il testo è di 70 MB" (the
    // shift truncates) and is not built.
    if (f.byte.size() <= testo_massimo_lsp) return true;
    // The note is added only once per file: the empty text recorded here blocks the repeat when
    // the folder path checks line and train a second time. It also gives the note a text to be
    // placed against.
    if (!r.testi.contains(file)) {
      r.testi[file] = {"", f.versione};
      aggiungi(file, in_file(gravita::nota, codice_avviso::testo_troppo_lungo, file, 0, 0,
                             "il testo è di " + std::to_string(f.byte.size() >> 20) +
                                 " MB: l'editor costruisce testi fino a " + std::to_string(testo_massimo_lsp >> 20) +
                                 " MB (scenario build lo costruisce)"));
    }
    return false;
  }

  // A text of a loose pair read; one that cannot be is said on itself.
  std::optional<fonte_testo> leggi_file(const fs::path& file) {
    // An unreadable file gets its error on itself, with the reader's reason.
    fonte_testo f = leggi(file);
    if (!f.letto) {
      aggiungi(file, in_file(gravita::errore, codice_avviso::cartella_non_valida, file, 0, 0,
                             testo_percorso(file.filename()) + " non si legge: " + f.motivo));
      return std::nullopt;
    }
    if (!accettabile(file, f)) return std::nullopt;
    return f;
  }

  // A text converted as the build converts it; its place in the editor's
  // form recorded. None when it cannot be converted (the diagnostic said so).
  std::optional<std::string> converti(const fs::path& file, const fonte_testo& f, sorgente_build quale) {
    // An open buffer is already UTF-8; a file on disk lets the conversion detect its encoding.
    const codifica_testo richiesta = f.aperto ? codifica_testo::utf8 : codifica_testo::automatica;
    sorgente_pronta p = prepara_sorgente(f.byte, richiesta, quale);
    testo_visto& v = r.testi[file];
    v.versione = f.versione;
    // The text the editor sees is the buffer as it is. A file read as UTF-8, or one that failed to
    // convert, keeps its bytes minus a leading BOM. Any other file is decoded from CP1252.
    if (f.aperto || p.codifica == codifica_testo::utf8 || !p.testo)
      v.utf8 = std::string_view(f.byte).starts_with(bom) && !f.aperto ? f.byte.substr(bom.size()) : f.byte;
    else
      v.utf8 = da_cp1252_a_utf8(f.byte);
    for (diagnostica& d : p.diagnostiche) {
      // Folder-file diagnostics get the file's name so that file_del_luogo finds the file. Line
      // and train diagnostics are placed by their source.
      if (quale == sorgente_build::cartella) d.dove.file = testo_percorso(file.filename());
      aggiungi(file, std::move(d));
    }
    // The converted text, or none when preparation failed. The text is recorded in `r.testi`
    // either way.
    return std::move(p.testo);
  }

  void cartella() {
    // Every file read first: a missing one is said on a text that is there.
    std::array<std::optional<fonte_testo>, 7> letti;
    for (size_t i = 0; i < s.file.size(); ++i) {
      fonte_testo f = leggi(s.file[i]);
      if (f.letto) letti[i] = std::move(f);
    }
    // A missing file's error is attached to the line text when that was read, else to the train
    // text.
    const fs::path& ancora = letti[2] ? s.linea : s.treno;
    std::array<std::string, 7> convertiti;
    bool tutti = true;
    for (size_t i = 0; i < s.file.size(); ++i) {
      if (!letti[i]) {
        tutti = false;
        aggiungi(ancora, in_file(gravita::errore, codice_avviso::cartella_non_valida, ancora, 0, 0,
                                 "manca " + testo_percorso(s.file[i].filename()) +
                                     ": una cartella di scenario contiene linea.txt, treno.txt, note.txt, "
                                     "rallentamenti.txt, scheda_treno.txt, nome_scenario.txt e numero_treno.txt"));
        continue;
      }
      std::optional<std::string> t;
      if (accettabile(s.file[i], *letti[i]))
        t = converti(s.file[i], *letti[i],
                     i == 2 ? sorgente_build::linea : i == 3 ? sorgente_build::treno : sorgente_build::cartella);
      if (!t) {
        tutti = false;
        continue;
      }
      convertiti[i] = std::move(*t);
    }
    // The folder's rules, as pack holds them, once every file converts: its
    // error and its warnings (a name with a blank at an end), each at its file.
    bool nomi_buoni = tutti;
    if (tutti) {
      cartella_letta c = leggi_cartella_scenario(convertiti, codifica_testo::windows1252);
      if (const diagnostica* e = c.errore())
        nomi_buoni = e->dove.sorgente != sorgente_build::cartella ||
                     (e->dove.file != file_nome_scenario && e->dove.file != file_numero_treno);
      for (diagnostica& d : c.diagnostiche) {
        const fs::path file = file_del_luogo(s, d.dove);
        aggiungi(file, std::move(d));
      }
    }
    // Compiling needs both line and train read and recorded. A missing or failing other file does
    // not stop it; it only clears the names.
    if (!letti[2] || !letti[3] || !r.testi.contains(s.linea) || !r.testi.contains(s.treno)) return;
    if (!accettabile(s.linea, *letti[2]) || !accettabile(s.treno, *letti[3])) return;
    sorgenti_build b;
    if (nomi_buoni) {
      b.nome_scenario = una_riga(convertiti[0]);
      b.numero_treno = una_riga(convertiti[1]);
    }
    compila_testi(b, convertiti[2], convertiti[3]);
  }

  // Drops one trailing CRLF or LF: "Roma\r\n" gives "Roma", while "Roma\n\n" gives "Roma\n".
  static std::string una_riga(std::string_view n) {
    if (n.ends_with("\r\n"))
      n.remove_suffix(2);
    else if (n.ends_with('\n'))
      n.remove_suffix(1);
    return std::string(n);
  }

  // An empty train path means a line text alone, compiled against an empty train text. The names
  // come from `s` as UTF-8, are checked, and are converted to CP1252 for the build.
  void coppia() {
    std::optional<std::string> linea, treno;
    if (auto f = leggi_file(s.linea)) linea = converti(s.linea, *f, sorgente_build::linea);
    if (!s.treno.empty()) {
      if (auto f = leggi_file(s.treno)) treno = converti(s.treno, *f, sorgente_build::treno);
    } else {
      treno = std::string();
    }
    if (!linea || !treno) return;
    sorgenti_build b;
    bool nomi_buoni = true;
    for (const std::string* n : {&s.nome, &s.numero}) {
      if (n->empty()) continue;
      if (auto p = problema_nome_utf8(*n)) {
        nomi_buoni = false;
        aggiungi(s.linea, in_file(gravita::errore, codice_avviso::cartella_non_valida, s.linea, 0, 0,
                                  "il nome \"" + *n + "\" " + *p));
      }
    }
    if (nomi_buoni) {
      b.nome_scenario = da_utf8_a_cp1252(s.nome);
      b.numero_treno = da_utf8_a_cp1252(s.numero);
    }
    compila_testi(b, std::move(*linea), std::move(*treno));
  }

  void compila_testi(sorgenti_build& b, std::string linea, std::string treno);
  // Set by costruisci_scenario before `cartella` or `coppia` runs; compila_testi dereferences it.
  piattaforma* base = nullptr;
};

void lavoro::compila_testi(sorgenti_build& b, std::string linea, std::string treno) {
  // Names that cannot name files leave their place to a stand-in: the texts'
  // diagnostics do not depend on them.
  if (b.nome_scenario.empty() || problema_nome_utf8(da_cp1252_a_utf8(b.nome_scenario))) b.nome_scenario = "scenario";
  if (b.numero_treno.empty() || problema_nome_utf8(da_cp1252_a_utf8(b.numero_treno))) b.numero_treno = "0";
  b.linea = std::move(linea);
  b.treno = std::move(treno);
  compilazione c = compila(*base, b);
  // Set whether or not the compile reported errors.
  r.compilata = true;
  for (diagnostica& d : c.esito.diagnostiche) {
    // Without a train text (a line text alone), nothing is said of it.
    if (s.treno.empty() && d.dove.sorgente == sorgente_build::treno) continue;
    const fs::path file = file_del_luogo(s, d.dove);
    aggiungi(file, std::move(d));
  }
}

}  // namespace

// A folder file resolves beside the line text: file "note.txt" with line "/a/linea.txt" gives
// "/a/note.txt". A place with no source falls to the train text, or to the line text when there is
// none.
fs::path file_del_luogo(const scenario_lsp& s, const luogo_testo& l) {
  switch (l.sorgente) {
    case sorgente_build::linea: return s.linea;
    case sorgente_build::treno: return s.treno;
    case sorgente_build::cartella: return s.linea.parent_path() / percorso_da_testo(l.file);
    case sorgente_build::nessuna: break;
  }
  return s.treno.empty() ? s.linea : s.treno;
}

costruzione_lsp costruisci_scenario(const scenario_lsp& s, const lettore_testi& leggi, piattaforma& base) {
  costruzione_lsp r;
  lavoro l{s, leggi, r};
  // Must precede `cartella` or `coppia`, which reach compila_testi.
  l.base = &base;
  if (s.cartella)
    l.cartella();
  else
    l.coppia();
  return r;
}
