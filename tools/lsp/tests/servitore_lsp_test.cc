// Whole sessions of the language server in memory: what an editor sees of
// the builds (diagnostics at their ranges, in either position encoding, with
// their fixes and related places), of the questions it asks, and of input
// that must not take the server down.
#include <gtest/gtest.h>

#include "model/windows1252.h"
#include "sessione_lsp.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Each fixture and most tests copy this folder onto the in-memory disk and read the texts the
// editor sends from its real files, so the disk copy and the opened text start out identical.
const fs::path valdigrano = fs::path(SCENARI_DIR) / "valdigrano";

// The text of a scenario folder's file as an editor shows it (UTF-8).
std::string in_editor(const fs::path& f) { return da_cp1252_a_utf8(leggi_file_vero(f)); }

// `testo` with the first `da` replaced by `a`.
std::string con(std::string testo, const std::string& da, const std::string& a) {
  // When `da` is missing, the check fails the test but the text comes back unchanged, so later
  // assertions run on the original text rather than on a garbled one.
  const size_t i = testo.find(da);
  EXPECT_NE(i, std::string::npos) << da;
  if (i != std::string::npos) testo.replace(i, da.size(), a);
  return testo;
}

// The 0-based line of `testo` that holds `pezzo`.
int64_t riga_con(const std::string& testo, const std::string& pezzo) {
  const size_t i = testo.find(pezzo);
  return static_cast<int64_t>(std::count(testo.begin(), testo.begin() + static_cast<std::ptrdiff_t>(i), '\n'));
}

// Gives the first published diagnostic with that code, or JSON null when there is none, which is
// why callers assert `is_object()` before reading fields.
json con_codice(const json& pubblicate, const std::string& codice) {
  for (const json& d : pubblicate["diagnostics"])
    if (d["code"] == codice) return d;
  return nullptr;
}

// Members initialise in declaration order: `s` must come first because `cartella` is made through
// it; `treno` and `linea` come from the real folder, not the disk copy.
struct cartella_aperta : testing::Test {
  sessione_lsp s;
  fs::path cartella = s.copia_cartella(valdigrano, "valdigrano");
  std::string treno = in_editor(valdigrano / "treno.txt");
  std::string linea = in_editor(valdigrano / "linea.txt");

  // Whatever the session did, the server wrote nothing: no file or folder
  // through the platform its builds run over.
  void TearDown() override {
    // Waits for the builds first, so a build still running cannot touch the platform after the
    // checks below have passed.
    s.servitore.attendi_costruzioni();
    EXPECT_TRUE(s.base.file.empty());
    EXPECT_TRUE(s.base.cartelle.empty());
    EXPECT_TRUE(s.base.fuori_cartella.empty());
  }
};

// The version handed to didOpen must come back unchanged on the publication that answers it.
TEST_F(cartella_aperta, il_treno_aperto_si_costruisce_senza_diagnostiche_con_la_sua_versione) {
  s.inizializza();
  const std::string uri = s.apri(cartella / "treno.txt", treno, 7);
  const json p = s.pubblicate(uri);
  ASSERT_TRUE(p.is_object());
  EXPECT_EQ(p["version"], 7);
  EXPECT_EQ(p["diagnostics"], json::array());
  // The line text, not open, was read from disk; nothing outside the folder.
  for (const fs::path& f : s.disco.letture) EXPECT_EQ(f.parent_path(), cartella) << f;
}

TEST_F(cartella_aperta, un_valore_rotto_e_un_errore_al_suo_campo_e_va_via_quando_e_corretto) {
  s.inizializza();
  const std::string uri = s.apri(cartella / "treno.txt", treno);
  // The letters O make the third field unreadable; counting from "velocita" at 0, the key and
  // comma take 0–8, blanks 9–11, "1200" 12–15, comma 16, blanks 17–20, so "1OO" spans 21 to 24.
  const std::string rotto = con(treno, "velocita,   1200,    100", "velocita,   1200,    1OO");
  s.sostituisci_tutto(uri, 2, rotto);
  const json p = s.pubblicate(uri);
  EXPECT_EQ(p["version"], 2);
  const json d = con_codice(p, "E25");
  ASSERT_TRUE(d.is_object()) << p.dump(2);
  EXPECT_EQ(d["severity"], 1);
  const int64_t r = riga_con(rotto, "1OO");
  EXPECT_EQ(d["range"], json({{"start", {{"line", r}, {"character", 21}}}, {"end", {{"line", r}, {"character", 24}}}}));
  EXPECT_EQ(d["source"], "scenario");

  // Going back to the original text at version 3 must publish an empty list, not leave the old
  // error standing.
  s.sostituisci_tutto(uri, 3, treno);
  EXPECT_EQ(s.pubblicate(uri)["diagnostics"], json::array());
}

// A character Windows-1252 cannot hold, after an accented letter: the range
// lands on it in either encoding.
TEST_F(cartella_aperta, un_carattere_senza_windows_1252_e_segnato_al_suo_posto_in_ogni_codifica) {
  struct caso {
    const char* offerte;
    const char* scelta;
    int64_t inizio, fine;
  };
  // "PIEVE ALTÀ 😀": the emoji is 2 UTF-16 units and 4 UTF-8 bytes; À is 1 and 2.
  const std::string riga = "stazione,    6000, 12,  600,  0, 1, 0,  1,1,0,  2,1,1,    0,   7,24, 0, PIEVE ALT\u00c0 \U0001F600";
  // In UTF-8 the same start moves one further, because À is two bytes, and the emoji adds four,
  // hence 84 to 88; in UTF-16 it is 83 to 85.
  const int64_t prima = 83;  // the characters before the emoji, À one
  // The third case offers nothing, and the server is expected to fall back to UTF-16.
  for (const caso& c : {caso{"utf-16", "utf-16", prima, prima + 2}, caso{"utf-8", "utf-8", prima + 1, prima + 5},
                        caso{"", "utf-16", prima, prima + 2}}) {
    // Each case needs its own session, because the position encoding is agreed once, at
    // initialize.
    sessione_lsp t;
    const fs::path cartella = t.copia_cartella(valdigrano, "valdigrano");
    json capacita = json::object();
    // The offer lists the wanted encoding first and UTF-16 after it; the test checks which one the
    // answer names.
    if (*c.offerte) capacita["general"]["positionEncodings"] = {c.offerte, "utf-16"};
    const json r = t.inizializza(capacita);
    EXPECT_EQ(r["result"]["capabilities"]["positionEncoding"], c.scelta);
    const std::string testo = con(treno, "stazione,    6000, 12,  600,  0, 1, 0,  1,1,0,  2,1,1,    0,   7,24, 0, PIEVE ALTA", riga);
    const std::string uri = t.apri(cartella / "treno.txt", testo);
    const json d = con_codice(t.pubblicate(uri), "codifica_non_valida");
    ASSERT_TRUE(d.is_object()) << c.scelta;
    const int64_t n = riga_con(testo, "PIEVE ALT");
    EXPECT_EQ(d["range"]["start"], json({{"line", n}, {"character", c.inizio}})) << c.scelta;
    EXPECT_EQ(d["range"]["end"], json({{"line", n}, {"character", c.fine}})) << c.scelta;
  }
}

TEST_F(cartella_aperta, la_correzione_rapida_toglie_l_avviso) {
  s.inizializza();
  // The misspelt key is meant to yield a `chiave_sconosciuta` diagnostic whose fix is the known
  // key.
  const std::string uri = s.apri(cartella / "linea.txt", con(linea, "pendenza,  700", "pendnza,  700"));
  const json d = con_codice(s.pubblicate(uri), "chiave_sconosciuta");
  ASSERT_TRUE(d.is_object());
  // The request sends back the diagnostic itself as context; exactly one quickfix must come back,
  // replacing the diagnostic's own range with the right word.
  const json a = s.chiedi("textDocument/codeAction", {{"textDocument", {{"uri", uri}}},
                                                      {"range", d["range"]},
                                                      {"context", {{"diagnostics", {d}}}}})["result"];
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0]["kind"], "quickfix");
  EXPECT_EQ(a[0]["title"], "scrivi \"pendenza\"");
  const json modifica = a[0]["edit"]["changes"][uri][0];
  EXPECT_EQ(modifica["newText"], "pendenza");
  EXPECT_EQ(modifica["range"], d["range"]);
  // The fix is applied as a ranged change, the way an editor would apply it, not as a whole-text
  // replacement.
  s.cambia(uri, 2, {{{"range", modifica["range"]}, {"text", "pendenza"}}});
  EXPECT_EQ(s.pubblicate(uri)["diagnostics"], json::array());
  // The fixes of an older version are not offered for the new text.
  EXPECT_EQ(s.chiedi("textDocument/codeAction",
                     {{"textDocument", {{"uri", uri}}}, {"range", d["range"]}, {"context", {{"diagnostics", json::array()}}}})["result"],
            json::array());
}

TEST_F(cartella_aperta, il_passaggio_su_una_chiave_e_su_un_valore) {
  s.inizializza();
  const std::string uri = s.apri(cartella / "treno.txt", treno);
  const int64_t r = riga_con(treno, "FONTE ROSSA");
  // Character 3 falls inside the key `stazione`, so the hover describes the key, not a value.
  const json chiave = s.chiedi("textDocument/hover", {{"textDocument", {{"uri", uri}}}, {"position", {{"line", r}, {"character", 3}}}});
  const std::string t = chiave["result"]["contents"]["value"];
  EXPECT_NE(t.find("Una fermata dell'orario"), std::string::npos) << t;
  // The key's hover text must appear word for word in the SORGENTI_MD file.
  EXPECT_NE(leggi_file_vero(SORGENTI_MD).find(t), std::string::npos);

  // "stazione,    2800, 12,  300,  0, 0, 1,  1,1,0,  2,1,1,    0,   7,19,30, FONTE ROSSA": 19 is value 15.
  const std::string riga = "stazione,    2800, 12,  300,  0, 0, 1,  1,1,0,  2,1,1,    0,   7,19,30, FONTE ROSSA";
  // "19,30" starts at character 65 of this line; the hover must name the field, its `.sim` entry
  // and the value as read.
  const json valore = s.chiedi("textDocument/hover",
                               {{"textDocument", {{"uri", uri}}},
                                {"position", {{"line", r}, {"character", static_cast<int64_t>(riga.find("19,30"))}}}});
  const std::string v = valore["result"]["contents"]["value"];
  EXPECT_NE(v.find("valore 15 di 17 di `stazione`: minuti dell'orario (min)"), std::string::npos) << v;
  EXPECT_NE(v.find("`.sim` voce 2 `orario`"), std::string::npos) << v;
  EXPECT_NE(v.find("letto: 19"), std::string::npos) << v;
}

TEST_F(cartella_aperta, suggerimenti_completamento_firma_e_simboli) {
  // With snippet support offered, completion items are expected as snippets (insertTextFormat 2)
  // with numbered placeholders named after the fields.
  s.inizializza({{"textDocument", {{"completion", {{"completionItem", {{"snippetSupport", true}}}}}}}});
  const std::string uri = s.apri(cartella / "treno.txt", treno);
  const int64_t r = riga_con(treno, "FONTE ROSSA");

  // An empty range at column 0 of the line still yields a hint for each of the 17 values; the
  // last, "nome:", sits at 72, just after the blank that follows "30,".
  const json h = s.chiedi("textDocument/inlayHint", {{"textDocument", {{"uri", uri}}},
                                                     {"range", {{"start", {{"line", r}, {"character", 0}}}, {"end", {{"line", r}, {"character", 0}}}}}})["result"];
  ASSERT_EQ(h.size(), 17u);
  EXPECT_EQ(h[0]["label"], "pos:");
  EXPECT_EQ(h[16]["label"], "nome:");
  EXPECT_EQ(h[16]["position"]["character"], 72);

  const json c = s.chiedi("textDocument/completion", {{"textDocument", {{"uri", uri}}}, {"position", {{"line", r}, {"character", 3}}}})["result"];
  bool segnale = false;
  for (const json& v : c)
    if (v["label"] == "segnale") {
      segnale = true;
      EXPECT_EQ(v["insertTextFormat"], 2);
      EXPECT_EQ(v["textEdit"]["newText"],
                "segnale, ${1:pos}, ${2:sx}, ${3:s1}, ${4:s2}, ${5:s3}, ${6:rapp}, ${7:dx}, ${8:d1}, ${9:d2}, ${10:d3}, ${11:tempo}");
    }
  EXPECT_TRUE(segnale);

  // Character 19 is inside " 12", the second field (18–20), so the active parameter is 1, the
  // field after `pos`.
  const json f = s.chiedi("textDocument/signatureHelp", {{"textDocument", {{"uri", uri}}}, {"position", {{"line", r}, {"character", 19}}}})["result"];
  EXPECT_EQ(f["activeParameter"], 1);
  EXPECT_EQ(f["signatures"][0]["label"].get<std::string>().substr(0, 24), "stazione, pos, tipo, are");

  // Symbols are expected as sections with their stations as children, in the order of the file.
  const json y = s.chiedi("textDocument/documentSymbol", {{"textDocument", {{"uri", uri}}}})["result"];
  std::vector<std::string> nomi;
  for (const json& sezione : y)
    if (sezione["name"] == "[stazioni]")
      for (const json& figlio : sezione["children"]) nomi.push_back(figlio["name"]);
  EXPECT_EQ(nomi, (std::vector<std::string>{"VALDIGRANO", "FONTE ROSSA", "PIEVE ALTA"}));
}

TEST_F(cartella_aperta, la_formattazione_allinea_e_non_cambia_le_diagnostiche) {
  s.inizializza();
  // Squeezed spacing on one signal line gives the formatter something to align without changing
  // any value.
  const std::string storto = con(treno, "segnale,    1500,   2, 3, 1", "segnale,1500,2,  3,1");
  const std::string uri = s.apri(cartella / "treno.txt", storto);
  const json m = s.chiedi("textDocument/formatting", {{"textDocument", {{"uri", uri}}}, {"options", {{"tabSize", 2}, {"insertSpaces", true}}}})["result"];
  ASSERT_FALSE(m.empty());
  // Each edit within its line, so that they apply one after the other too.
  json modifiche = json::array();
  for (const json& e : m) {
    EXPECT_EQ(e["range"]["start"]["line"], e["range"]["end"]["line"]);
    modifiche.push_back({{"range", e["range"]}, {"text", e["newText"]}});
  }
  // All the edits go in one didChange at version 2; an empty list afterwards shows that formatting
  // changed no value the build reads.
  s.cambia(uri, 2, modifiche);
  EXPECT_EQ(s.pubblicate(uri)["diagnostics"], json::array());
  // Formatted again: nothing left to do.
  EXPECT_EQ(s.chiedi("textDocument/formatting", {{"textDocument", {{"uri", uri}}}, {"options", json::object()}})["result"], json::array());
}

TEST_F(cartella_aperta, ogni_modifica_sostituisce_la_costruzione_precedente) {
  s.inizializza();
  const std::string uri = s.apri(cartella / "treno.txt", treno);
  // Odd versions restore the text and even ones break "1200" into "12O0"; 40 is even, so the last
  // build must report E25.
  for (int v = 2; v <= 40; ++v) s.sostituisci_tutto(uri, v, v % 2 ? treno : con(treno, "1200", "12O0"));
  EXPECT_EQ(s.pubblicate(uri)["version"], 40);
  EXPECT_TRUE(con_codice(s.pubblicate(uri), "E25").is_object());
  // Versions only ever grow.
  int64_t ultima = 0;
  // Starting from 0, each publication for this document must carry a version no lower than the one
  // before.
  for (const json& j : s.con_metodo("textDocument/publishDiagnostics")) {
    if (j["params"]["uri"] != uri) continue;
    EXPECT_GE(j["params"]["version"].get<int64_t>(), ultima);
    ultima = j["params"]["version"];
  }
}

TEST_F(cartella_aperta, l_errore_di_un_altro_testo_va_al_suo_file) {
  s.inizializza();
  const std::string uri = s.apri(cartella / "treno.txt", treno);
  // Only the disk copy of the line text is broken; the save of the train text makes a build read
  // it from there.
  s.disco.file[cartella / "linea.txt"] = con(leggi_file_vero(valdigrano / "linea.txt"), "pendenza,  700", "pendnza,  700");
  s.notifica("textDocument/didSave", {{"textDocument", {{"uri", uri}}}});
  const json p = s.pubblicate(uri_da_percorso(cartella / "linea.txt"));
  ASSERT_TRUE(p.is_object());
  EXPECT_TRUE(con_codice(p, "chiave_sconosciuta").is_object());
  EXPECT_FALSE(p.contains("version"));  // from disk
}

// An error about another place too names it: the station before one too
// close to it, the slowdown whose start cell a signal finds taken.
TEST_F(cartella_aperta, un_errore_indica_anche_l_altro_luogo) {
  struct caso {
    const char* da;
    const char* a;
    const char* codice;
    const char* correlata;  // the line the related place is on
  };
  // Moving the station from 2800 to 600 should bring it too close to the one at 0 (E22); moving
  // the signal onto 800 should meet the slowdown there (E16).
  for (const caso& c : {caso{"stazione,    2800", "stazione,     600", "E22", "stazione,       0"},
                        caso{"segnale,     400", "segnale,     800", "E16", "rallentamento,   800"}}) {
    sessione_lsp t;
    const fs::path cartella = t.copia_cartella(valdigrano, "valdigrano");
    t.inizializza();
    const std::string testo = con(treno, c.da, c.a);
    const std::string uri = t.apri(cartella / "treno.txt", testo);
    const json d = con_codice(t.pubblicate(uri), c.codice);
    ASSERT_TRUE(d.is_object()) << c.codice;
    EXPECT_EQ(d["range"]["start"]["line"], riga_con(testo, c.a));
    ASSERT_EQ(d["relatedInformation"].size(), 1u) << d.dump();
    const json& r = d["relatedInformation"][0];
    // The related place is in the same train text, so it carries that document's URI.
    EXPECT_EQ(r["location"]["uri"], uri);
    EXPECT_EQ(r["location"]["range"]["start"]["line"], riga_con(testo, c.correlata)) << c.codice;
  }
}

TEST_F(cartella_aperta, un_nome_su_due_righe_e_un_errore_del_suo_file) {
  s.inizializza();
  s.disco.file[cartella / "numero_treno.txt"] = "20417\r\n20418\r\n";
  const std::string uri = s.apri(cartella / "treno.txt", treno);
  const json p = s.pubblicate(uri_da_percorso(cartella / "numero_treno.txt"));
  ASSERT_TRUE(p.is_object());
  const json d = con_codice(p, "cartella_non_valida");
  ASSERT_TRUE(d.is_object());
  EXPECT_EQ(d["message"],
            "il numero del treno sta su una riga sola, senza altre righe dopo di lui: la riga 2 è un'altra riga (il "
            "file contiene il numero del treno, non un nome né una nota); va tolta");
  EXPECT_EQ(d["range"]["start"]["line"], 1);
  // The texts build all the same.
  EXPECT_EQ(s.pubblicate(uri)["diagnostics"], json::array());
}

TEST_F(cartella_aperta, la_cartella_cancellata_mentre_e_aperta) {
  s.inizializza();
  const std::string uri = s.apri(cartella / "treno.txt", treno);
  // Emptying the map takes every file of the folder off the disk; the trailing blank only makes a
  // new text to build.
  s.disco.file.clear();
  s.sostituisci_tutto(uri, 2, treno + " ");
  const json p = s.pubblicate(uri);
  ASSERT_TRUE(p.is_object());
  EXPECT_TRUE(con_codice(p, "cartella_non_valida").is_object()) << p.dump(2);
  // It still answers.
  EXPECT_TRUE(s.chiedi("textDocument/documentSymbol", {{"textDocument", {{"uri", uri}}}})["result"].is_array());
}

TEST_F(cartella_aperta, chiuso_l_ultimo_testo_le_diagnostiche_vanno_via) {
  s.inizializza();
  const std::string uri = s.apri(cartella / "treno.txt", con(treno, "1200", "12O0"));
  ASSERT_FALSE(s.pubblicate(uri)["diagnostics"].empty());
  // Closing the only open text must publish an empty list for it, clearing what the editor showed.
  s.notifica("textDocument/didClose", {{"textDocument", {{"uri", uri}}}});
  EXPECT_EQ(s.pubblicate(uri)["diagnostics"], json::array());
}

TEST(servitore_lsp, non_legge_fuori_dalle_cartelle_aperte) {
  sessione_lsp s;
  const fs::path cartella = s.copia_cartella(valdigrano, "valdigrano");
  // The workspace folder is `altro`, while the text lies in `valdigrano`, so the server must read
  // nothing at all.
  s.inizializza(json::object(), radice_finta() / "altro");
  const std::string uri = s.apri(cartella / "treno.txt", in_editor(valdigrano / "treno.txt"));
  const json p = s.pubblicate(uri);
  ASSERT_TRUE(p.is_object());
  EXPECT_TRUE(s.disco.letture.empty());
  EXPECT_TRUE(con_codice(p, "cartella_non_valida").is_object());
}

TEST(servitore_lsp, una_coppia_sciolta_trova_il_treno_su_disco) {
  sessione_lsp s;
  // Two files sitting loose, outside a scenario folder; the train file carries "12O0", so its
  // error must be published under its own URI.
  const fs::path cartella = radice_finta() / "sciolti";
  s.disco.file[cartella / "Valmora_linea.txt"] = leggi_file_vero(valdigrano / "linea.txt");
  s.disco.file[cartella / "Valmora_2041-.txt"] = con(leggi_file_vero(valdigrano / "treno.txt"), "1200", "12O0");
  s.inizializza();
  const std::string uri = s.apri(cartella / "Valmora_linea.txt", in_editor(valdigrano / "linea.txt"));
  EXPECT_EQ(s.pubblicate(uri)["diagnostics"], json::array());
  EXPECT_TRUE(con_codice(s.pubblicate(uri_da_percorso(cartella / "Valmora_2041-.txt")), "E25").is_object());
}

TEST(servitore_lsp, un_testo_fuori_da_ogni_scenario_ha_solo_un_messaggio) {
  sessione_lsp s;
  s.inizializza();
  // A file straight under the root belongs to no scenario: no publication at all, just one log
  // message.
  const std::string uri = s.apri(radice_finta() / "appunti.txt", "pendenza, 1, 2");
  EXPECT_TRUE(s.pubblicate(uri).is_null());
  const auto log = s.con_metodo("window/logMessage");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0]["params"]["message"].get<std::string>().find("non è un testo di uno scenario"), std::string::npos);
  // The questions about it get empty answers.
  EXPECT_EQ(s.chiedi("textDocument/hover", {{"textDocument", {{"uri", uri}}}, {"position", {{"line", 0}, {"character", 1}}}})["result"], nullptr);
}

TEST(servitore_lsp, un_testo_di_100_mb_non_lo_ferma) {
  sessione_lsp s;
  const fs::path cartella = s.copia_cartella(valdigrano, "valdigrano");
  s.inizializza();
  std::string grande = in_editor(valdigrano / "treno.txt");
  grande.resize(100u << 20, ' ');
  const std::string uri = s.apri(cartella / "treno.txt", grande);
  const json p = s.pubblicate(uri);
  ASSERT_TRUE(p.is_object());
  EXPECT_TRUE(con_codice(p, "testo_troppo_lungo").is_object());
  EXPECT_TRUE(s.chiedi("textDocument/hover", {{"textDocument", {{"uri", uri}}}, {"position", {{"line", 3}, {"character", 1}}}})["result"].is_object());
}

// Each bad message, and the error the protocol has for it.
TEST(servitore_lsp, i_messaggi_sbagliati_hanno_il_loro_codice_di_errore) {
  sessione_lsp s;
  // Before initialize, a request is answered with -32002.
  EXPECT_EQ(s.chiedi("textDocument/hover", json::object())["error"]["code"], -32002);
  s.inizializza();
  struct caso {
    json messaggio;
    int codice;  // 0: no answer
  };
  // -32600 covers an array, a message without a method, a method that is not a string and a second
  // initialize; -32601 an unknown method; -32602 bad params or a text that is not open.
  const caso casi[] = {
      {json::array(), -32600},
      // A response, to a request the server never sends: passed over.
      {{{"jsonrpc", "2.0"}, {"id", 1}, {"result", 5}}, 0},
      {{{"jsonrpc", "2.0"}}, -32600},
      {{{"jsonrpc", "2.0"}, {"id", 2}, {"method", 5}}, -32600},
      {{{"jsonrpc", "2.0"}, {"id", 3}, {"method", "textDocument/rename"}, {"params", json::object()}}, -32601},
      {{{"jsonrpc", "2.0"}, {"id", 4}, {"method", "textDocument/hover"}, {"params", {{"position", 1}}}}, -32602},
      {{{"jsonrpc", "2.0"}, {"id", 5}, {"method", "textDocument/hover"},
        {"params", {{"textDocument", {{"uri", "file:///non/aperto.txt"}}}, {"position", {{"line", 0}, {"character", 0}}}}}},
       -32602},
      {{{"jsonrpc", "2.0"}, {"id", 6}, {"method", "initialize"}, {"params", json::object()}}, -32600},
  };
  for (const caso& c : casi) {
    // Counting messages before and after shows that each answer is already there when `ricevi`
    // returns.
    const size_t prima = s.ricevuti.size();
    s.servitore.ricevi(c.messaggio);
    ASSERT_EQ(s.ricevuti.size(), prima + (c.codice ? 1 : 0)) << c.messaggio.dump();
    if (c.codice) {
      EXPECT_EQ(s.ricevuti.back()["error"]["code"], c.codice) << c.messaggio.dump();
    }
  }
  // The transport calls this for a body that is not JSON; the answer is a parse error, -32700.
  s.servitore.malformato("il messaggio non è JSON valido");
  EXPECT_EQ(s.ricevuti.back()["error"]["code"], -32700);
  // An unknown notification, or one with bad params, gets no answer.
  const size_t prima = s.ricevuti.size();
  s.notifica("$/qualcosa", json::object());
  s.notifica("textDocument/didChange", {{"textDocument", 3}});
  // Anything sent after these two must be a notification, never a response carrying an id.
  for (size_t i = prima; i < s.ricevuti.size(); ++i) EXPECT_FALSE(s.ricevuti[i].contains("id"));

  EXPECT_EQ(s.chiedi("shutdown", nullptr)["result"], nullptr);
  // After shutdown, further requests are refused with -32600.
  EXPECT_EQ(s.chiedi("textDocument/hover", json::object())["error"]["code"], -32600);
  // Exit after a shutdown ends the server with status 0.
  s.notifica("exit", nullptr);
  EXPECT_TRUE(s.servitore.finito());
  EXPECT_EQ(s.servitore.stato_uscita(), 0);
}

}  // namespace
