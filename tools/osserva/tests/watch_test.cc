// `scenario watch` run as a process: the page and its event stream follow
// three edits (a valid change, an error, the fix) with the right error, line
// and column; an error that writes nothing keeps the last drawing, dimmed;
// the output folder gets what build and draw write and the sources stay as
// the author saved them; bad requests get their HTTP errors and never stop
// the watch; bad use and a port in use end it at once; Ctrl-C ends it
// cleanly. At the largest scenario it prints how long a save takes to reach
// the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>

#include "osserva/tests/watch_in_corso.h"
#include "support/processo.h"
#include "support/scenario_massimo.h"

namespace fs = std::filesystem;

namespace {

using namespace osserva_prova;
using namespace std::string_literals;

void scrivi(const fs::path& p, const std::string& contenuto) { std::ofstream(p, std::ios::binary) << contenuto; }

// A save as editors that write a new file and rename it over the old one.
void scrivi_e_rinomina(const fs::path& p, const std::string& contenuto) {
  scrivi(fs::path(p.string() + ".tmp~"), contenuto);
  fs::rename(fs::path(p.string() + ".tmp~"), p);
}

std::string sostituisci(std::string testo, const std::string& da, const std::string& a) {
  const size_t p = testo.find(da);
  EXPECT_NE(p, std::string::npos) << da;
  if (p != std::string::npos) testo.replace(p, da.size(), a);
  return testo;
}

// The 1-based line of `testo` that holds `parte`, and the column where it
// starts.
std::pair<int, int> riga_e_colonna(const std::string& testo, const std::string& parte) {
  const size_t p = testo.find(parte);
  const size_t inizio = testo.rfind('\n', p) == std::string::npos ? 0 : testo.rfind('\n', p) + 1;
  return {static_cast<int>(std::count(testo.begin(), testo.begin() + static_cast<long>(p), '\n')) + 1,
          static_cast<int>(p - inizio) + 1};
}

// Every file of a folder with its content.
std::map<std::string, std::string> istantanea(const fs::path& cartella) {
  std::map<std::string, std::string> tutto;
  for (const auto& f : fs::directory_iterator(cartella))
    tutto[f.path().filename().string()] = f.is_directory() ? "<cartella>" : leggi(f.path());
  return tutto;
}

// The page's first error, in the schema of `build --json`; null without one.
json errore_di(const json& e) {
  for (const json& d : e["diagnostics"])
    if (d["severity"] == "error") return d;
  return nullptr;
}
// A diagnostic's place and quoted line, as the page shows them.
json luogo_di(const json& d) { return {{"file", d["file"]}, {"riga", d["line"]}, {"colonna", d["column"]}}; }
json citazione_di(const json& d) { return {{"testo", d["quote"]}, {"colonna", d["column"]}}; }

// The valdigrano scenario's two sources in a folder, under the names watch
// reads by default for scenario "V", train 1.
class watch_test : public testing::Test {
 protected:
  void SetUp() override {
    const fs::path c = fs::path(SCENARI_DIR) / "valdigrano";
    linea = leggi(c / "linea.txt");
    treno = leggi(c / "treno.txt");
    scrivi(dir / "V_linea.txt", linea);
    scrivi(dir / "V_1-.txt", treno);
  }

  httplib::Client cliente(int porta) {
    httplib::Client c("127.0.0.1", porta);
    c.set_read_timeout(20, 0);
    return c;
  }

  cartella_temporanea dir;
  std::string linea, treno;
};

TEST_F(watch_test, la_pagina_segue_una_modifica_un_errore_e_la_correzione) {
  watch_in_corso w(dir.percorso(), {"--name", "V", "--number", "1"});
  const int porta = w.porta();
  ASSERT_GT(porta, 0) << w.errori();
  flusso_eventi eventi(porta, w.chiave());

  std::optional<json> e = eventi.dopo(0);
  ASSERT_TRUE(e) << w.errori();
  EXPECT_EQ((*e)["status"], 0);
  EXPECT_EQ(errore_di(*e), nullptr);
  EXPECT_EQ((*e)["summary"]["signals"], 4);
  EXPECT_EQ((*e)["summary"]["stations"], 3);
  EXPECT_EQ((*e)["summary"]["length"], 6000);
  EXPECT_EQ((*e)["drawing"], json({{"number", (*e)["number"]}, {"current", true}}));

  // The page, self-contained, and the drawing it shows.
  httplib::Client c = cliente(porta);
  auto pagina = c.Get(w.con_chiave("/"));
  ASSERT_TRUE(pagina);
  EXPECT_EQ(pagina->status, 200);
  EXPECT_EQ(pagina->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_NE(pagina->get_header_value("Content-Security-Policy").find("default-src 'none'"), std::string::npos);
  EXPECT_NE(pagina->body.find("new EventSource(indirizzo(\"/eventi\"))"), std::string::npos);
  // No address elsewhere but SVG's namespace, which is a name, not a fetch.
  std::string senza_spazio_dei_nomi = pagina->body;
  for (size_t p; (p = senza_spazio_dei_nomi.find("http://www.w3.org/2000/svg")) != std::string::npos;)
    senza_spazio_dei_nomi.erase(p, 26);
  for (const char* esterno : {"http:", "https:", "//"})
    EXPECT_EQ(senza_spazio_dei_nomi.find(std::string("\"") + esterno), std::string::npos) << esterno;
  EXPECT_EQ(senza_spazio_dei_nomi.find("http"), std::string::npos);
  auto disegno = c.Get(w.con_chiave("/disegno.svg"));
  ASSERT_TRUE(disegno);
  EXPECT_EQ(disegno->status, 200);
  EXPECT_EQ(disegno->body, leggi(dir / "V_1.svg"));
  auto esito = c.Get(w.con_chiave("/esito"));
  ASSERT_TRUE(esito);
  EXPECT_EQ(json::parse(esito->body)["number"], (*e)["number"]);

  // 1. A signal more, saved in place.
  const std::string con_segnale = sostituisci(treno, "segnale,    1500,   2, 3, 1,  0, 0,    0,  0,0,0, 150\r\n",
                                              "segnale,    1500,   2, 3, 1,  0, 0,    0,  0,0,0, 150\r\n"
                                              "segnale,    2200,   1, 2, 1,  0, 0,    0,  0,0,0, 0\r\n");
  scrivi(dir / "V_1-.txt", con_segnale);
  e = eventi.dopo((*e)["number"]);
  ASSERT_TRUE(e) << w.errori();
  EXPECT_EQ((*e)["status"], 0);
  EXPECT_EQ((*e)["summary"]["signals"], 5);
  EXPECT_EQ((*e)["drawing"]["number"], (*e)["number"]);
  EXPECT_EQ((*e)["drawing"]["current"], true);

  // 2. A signal beyond the grid, saved by renaming a new file over the old:
  // error 15, at its line and the column of its position.
  const std::string con_errore = sostituisci(con_segnale, "segnale,    3700", "segnale,   99700");
  const auto [riga, colonna] = riga_e_colonna(con_errore, "99700");
  scrivi_e_rinomina(dir / "V_1-.txt", con_errore);
  e = eventi.dopo((*e)["number"]);
  ASSERT_TRUE(e) << w.errori();
  EXPECT_EQ((*e)["status"], 1);
  EXPECT_EQ(errore_di(*e)["code"], "E15");
  EXPECT_EQ(errore_di(*e)["metres"], 99700);
  EXPECT_EQ(errore_di(*e)["text"],
            "Errore n. 15 a 99700 m: la posizione di un elemento è oltre la fine della griglia del percorso (qui la "
            "posizione più lontana ammessa è 12900 m, con un percorso lungo 6000 m)");
  EXPECT_EQ(luogo_di(errore_di(*e)), json({{"file", "V_1-.txt"}, {"riga", riga}, {"colonna", colonna}}));
  EXPECT_EQ(citazione_di(errore_di(*e)),
            json({{"testo", "segnale,   99700,   2, 3, 2,  1, 1,    1,  1,0,0, 60"}, {"colonna", colonna}}));
  // The files are still written, so the page draws what they hold.
  EXPECT_EQ((*e)["drawing"]["number"], (*e)["number"]);
  EXPECT_EQ((*e)["drawing"]["current"], true);

  // 3. The fix.
  scrivi(dir / "V_1-.txt", con_segnale);
  e = eventi.dopo((*e)["number"]);
  ASSERT_TRUE(e) << w.errori();
  EXPECT_EQ((*e)["status"], 0);
  EXPECT_EQ(errore_di(*e), nullptr);
  EXPECT_EQ((*e)["summary"]["signals"], 5);
  const uint64_t ultimo = (*e)["number"];

  // Ctrl-C ends it cleanly, the stream closed.
  EXPECT_EQ(w.interrompi(), 0) << w.errori();
  EXPECT_TRUE(eventi.chiuso(10s));
  const std::string errori = w.errori();
  EXPECT_NE(errori.find("V_1-.txt:" + std::to_string(riga) + ":" + std::to_string(colonna) +
                        ": Errore n. 15 a 99700 m: la posizione di un elemento"),
            std::string::npos)
      << errori;
  EXPECT_NE(errori.find("-- costruzione " + std::to_string(ultimo) + " in "), std::string::npos) << errori;
  EXPECT_TRUE(errori.ends_with("scenario watch: fine\n")) << errori;
  // One build per save: no event was left over, none came twice; each
  // build's drawing came in the stream, the last the file's.
  std::vector<json> tutti = eventi.tutti();
  EXPECT_EQ(tutti.size(), 4u);
  for (size_t i = 1; i < tutti.size(); ++i) EXPECT_GT(tutti[i]["number"], tutti[i - 1]["number"]);
  const std::vector<std::string> disegni = eventi.disegni();
  EXPECT_EQ(disegni.size(), 4u);
  if (!disegni.empty()) {
    EXPECT_EQ(disegni.back(), leggi(dir / "V_1.svg"));
  }

  // The output folder: the sources as last saved, the three binary files of
  // the last build and its drawing, byte for byte what build and draw write.
  std::map<std::string, std::string> cartella = istantanea(dir.percorso());
  EXPECT_EQ(cartella.size(), 6u);
  EXPECT_EQ(cartella["V_linea.txt"], linea);
  EXPECT_EQ(cartella["V_1-.txt"], con_segnale);
  cartella_temporanea altrove;
  ASSERT_EQ(esegui_processo(SCENARIO_EXE, {"build", "--name", "V", "--number", "1", "--line", (dir / "V_linea.txt").string(),
                                           "--train", (dir / "V_1-.txt").string()},
                            altrove.percorso())
                .stato,
            0);
  ASSERT_EQ(esegui_processo(SCENARIO_EXE, {"draw", "--name", "V", "--number", "1"}, altrove.percorso()).stato, 0);
  for (const char* f : {"V_linea.dat", "V_1.sim", "V_1.dat", "V_1.svg"}) EXPECT_EQ(cartella[f], altrove.leggi(f)) << f;
}

TEST_F(watch_test, un_errore_che_non_scrive_file_lascia_il_disegno_di_prima_attenuato) {
  watch_in_corso w(dir.percorso(), {"--name", "V", "--number", "1", "--out", "uscita"});
  const int porta = w.porta();
  ASSERT_GT(porta, 0) << w.errori();
  flusso_eventi eventi(porta, w.chiave());
  std::optional<json> e = eventi.dopo(0);
  ASSERT_TRUE(e) << w.errori();
  const uint64_t primo = (*e)["number"];
  const std::string svg = leggi(dir / "uscita" / "V_1.svg");
  ASSERT_FALSE(svg.empty());

  struct caso {
    const char* nome;
    std::string testo_linea;
    std::string parte;  // where the error is
    int stato;
    const char* errore_codice;
  };
  const caso casi[] = {
      // Error 1 sizes no grid: no binary file.
      {"errore_1", sostituisci(linea, "lunghezza percorso,    6000", "lunghezza percorso,    2000000"),
       "lunghezza percorso", 1, "E1"},
      // A character Windows-1252 cannot hold: nothing built.
      {"carattere", sostituisci(linea, "sfondo uno,    2", "sfondo uno \xE2\x86\x92 due,    2"), "\xE2\x86\x92", 2,
       "codifica_non_valida"},
  };
  for (const caso& c : casi) {
    SCOPED_TRACE(c.nome);
    scrivi(dir / "V_linea.txt", c.testo_linea);
    e = eventi.dopo((*e)["number"]);
    ASSERT_TRUE(e) << w.errori();
    EXPECT_EQ((*e)["status"], c.stato);
    EXPECT_EQ(errore_di(*e)["code"], c.errore_codice);
    const auto [riga, colonna] = riga_e_colonna(c.testo_linea, c.parte);
    EXPECT_EQ(luogo_di(errore_di(*e)), json({{"file", "V_linea.txt"}, {"riga", riga}, {"colonna", colonna}}));
    EXPECT_EQ(citazione_di(errore_di(*e))["colonna"], colonna);
    // The first build's drawing stays, dimmed, with what it holds.
    EXPECT_EQ((*e)["drawing"], json({{"number", primo}, {"current", false}}));
    EXPECT_EQ((*e)["summary"]["signals"], 4);
    EXPECT_EQ((*e)["files"], json::array());
    auto d = cliente(porta).Get(w.con_chiave("/disegno.svg"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->get_header_value("X-Costruzione"), std::to_string(primo));
    EXPECT_EQ(d->body, svg);
  }
  // The character's line is shown on the console under its message.
  EXPECT_EQ(w.interrompi(), 0);
  EXPECT_NE(w.errori().find("V_linea.txt:"), std::string::npos) << w.errori();
  EXPECT_NE(w.errori().find("U+2192"), std::string::npos) << w.errori();
}

// `watch DIR`: the names and sources from the folder, and every one of its
// seven files looked at: a document made unreadable stops the builds as
// pack would refuse it, and its fix builds again.
TEST_F(watch_test, la_cartella_dello_scenario_e_tutti_i_suoi_file) {
  fs::copy(fs::path(SCENARI_DIR) / "valdigrano", dir / "mio");
  watch_in_corso w(dir.percorso(), {"mio", "--out", "uscita"});
  const int porta = w.porta();
  ASSERT_GT(porta, 0) << w.errori();
  flusso_eventi eventi(porta, w.chiave());
  std::optional<json> e = eventi.dopo(0);
  ASSERT_TRUE(e) << w.errori();
  EXPECT_EQ((*e)["status"], 0);
  EXPECT_EQ((*e)["summary"]["stations"], 3);
  EXPECT_TRUE(fs::exists(dir / "uscita" / "Valdigrano_Pieve Alta_20417.svg"));

  const std::string note = leggi(dir / "mio" / "note.txt");
  scrivi(dir / "mio" / "note.txt", note + "freccia \xE2\x86\x92\r\n");
  e = eventi.dopo((*e)["number"]);
  ASSERT_TRUE(e) << w.errori();
  // Windows-1252 notes with UTF-8 letters added: a warning at the notes.
  ASSERT_FALSE((*e)["diagnostics"].empty());
  EXPECT_EQ((*e)["diagnostics"][0]["code"], "codifica_mista");
  EXPECT_EQ((*e)["diagnostics"][0]["file"], (fs::path("mio") / "note.txt").string());
  EXPECT_EQ((*e)["diagnostics"][0]["loses_content"], true);

  scrivi(dir / "mio" / "numero_treno.txt", "20417\r\n\r\n");
  e = eventi.dopo((*e)["number"]);
  ASSERT_TRUE(e) << w.errori();
  EXPECT_EQ((*e)["status"], 2);
  ASSERT_TRUE(errore_di(*e).is_object());
  EXPECT_EQ(errore_di(*e)["code"], "cartella_non_valida");
  EXPECT_EQ(errore_di(*e)["line"], 2);

  scrivi(dir / "mio" / "numero_treno.txt", "20417\r\n");
  e = eventi.dopo((*e)["number"]);
  ASSERT_TRUE(e) << w.errori();
  EXPECT_EQ((*e)["status"], 0);
  EXPECT_EQ(w.interrompi(), 0);
}

TEST_F(watch_test, gli_avvisi_arrivano_alla_pagina_e_alla_console) {
  watch_in_corso w(dir.percorso(), {"--name", "V", "--number", "1", "--show-line"});
  const int porta = w.porta();
  ASSERT_GT(porta, 0) << w.errori();
  flusso_eventi eventi(porta, w.chiave());
  std::optional<json> e = eventi.dopo(0);
  ASSERT_TRUE(e) << w.errori();
  EXPECT_EQ((*e)["warnings"], json::array());

  // A key misspelled: its line dropped, and said so at its place.
  const std::string sbagliato = sostituisci(treno, "segnale,    1500", "segnalle,    1500");
  const auto [riga, colonna] = riga_e_colonna(sbagliato, "segnalle");
  scrivi(dir / "V_1-.txt", sbagliato);
  e = eventi.dopo((*e)["number"]);
  ASSERT_TRUE(e) << w.errori();
  EXPECT_EQ((*e)["status"], 0);
  EXPECT_EQ((*e)["summary"]["signals"], 3);
  ASSERT_EQ((*e)["diagnostics"].size(), 1u);
  const json& a = (*e)["diagnostics"][0];
  const std::string messaggio = "V_1-.txt:" + std::to_string(riga) + ":" + std::to_string(colonna) +
                                ": attenzione: \"segnalle\" non è una chiave: la riga è scartata; forse \"segnale\"? "
                                "[chiave_sconosciuta]";
  EXPECT_EQ(a["message"], messaggio);
  EXPECT_EQ(a["code"], "chiave_sconosciuta");
  EXPECT_EQ(luogo_di(a), json({{"file", "V_1-.txt"}, {"riga", riga}, {"colonna", colonna}}));
  EXPECT_EQ(citazione_di(a), json({{"testo", "segnalle,    1500,   2, 3, 1,  0, 0,    0,  0,0,0, 150"}, {"colonna", 1}}));
  EXPECT_EQ(w.interrompi(), 0);
  // On the console as `scenario build --show-line` writes it.
  EXPECT_NE(w.errori().find(messaggio + "\nsegnalle,    1500,   2, 3, 1,  0, 0,    0,  0,0,0, 150\n^\n"), std::string::npos)
      << w.errori();
  EXPECT_NE(w.errori().find(": nessun errore, 1 avviso;"), std::string::npos) << w.errori();
}

// A timetable no train can keep: the warning at the later station's time
// values on the page, and its late stretch in the drawing, as the save lands.
TEST_F(watch_test, un_orario_impossibile_arriva_alla_pagina_e_al_disegno) {
  watch_in_corso w(dir.percorso(), {"--name", "V", "--number", "1"});
  const int porta = w.porta();
  ASSERT_GT(porta, 0) << w.errori();
  flusso_eventi eventi(porta, w.chiave());
  std::optional<json> e = eventi.dopo(0);
  ASSERT_TRUE(e) << w.errori();
  EXPECT_EQ((*e)["diagnostics"], json::array());
  EXPECT_NE(eventi.disegni().back().find("data-tratta=\"ok\""), std::string::npos);

  // FONTE ROSSA a minute and a half after VALDIGRANO, 2800 m away.
  const std::string stretto = sostituisci(treno, "7,19,30, FONTE ROSSA", "7,16,30, FONTE ROSSA");
  const auto [riga, colonna] = riga_e_colonna(stretto, "7,16,30");
  scrivi(dir / "V_1-.txt", stretto);
  e = eventi.dopo((*e)["number"]);
  ASSERT_TRUE(e) << w.errori();
  EXPECT_EQ((*e)["status"], 0);
  ASSERT_EQ((*e)["diagnostics"].size(), 1u) << e->dump();
  const json& a = (*e)["diagnostics"][0];
  EXPECT_EQ(a["code"], "orario_impossibile");
  EXPECT_EQ(luogo_di(a), json({{"file", "V_1-.txt"}, {"riga", riga}, {"colonna", colonna}}));
  EXPECT_EQ(a["end_column"], colonna + 7);
  EXPECT_NE(eventi.disegni().back().find("data-tratta=\"impossible\""), std::string::npos);
  EXPECT_EQ(w.interrompi(), 0);
}

// --- bad requests ---------------------------------------------------------------

TEST_F(watch_test, le_richieste_sbagliate_hanno_il_loro_errore_e_la_pagina_resta) {
  watch_in_corso w(dir.percorso(), {"--name", "V", "--number", "1"});
  const int porta = w.porta();
  ASSERT_GT(porta, 0) << w.errori();
  flusso_eventi eventi(porta, w.chiave());
  std::optional<json> e = eventi.dopo(0);
  ASSERT_TRUE(e) << w.errori();
  const std::string host = "Host: 127.0.0.1:" + std::to_string(porta) + "\r\n";
  const std::string chiave = "?chiave=" + w.chiave();

  struct caso {
    const char* nome;
    std::string richiesta;
    const char* risposta;  // how the response starts
  };
  const caso casi[] = {
      {"percorso_sconosciuto", "GET /../etc/passwd" + chiave + " HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n",
       "HTTP/1.1 404 Not Found"},
      {"metodo", "POST /esito" + chiave + " HTTP/1.1\r\n" + host + "Content-Length: 2\r\nConnection: close\r\n\r\n{}",
       "HTTP/1.1 405 Method Not Allowed"},
      {"host_altrui", "GET /" + chiave + " HTTP/1.1\r\nHost: scenario.example:" + std::to_string(porta) + "\r\nConnection: close\r\n\r\n",
       "HTTP/1.1 403 Forbidden"},
      {"intestazione_enorme", "GET /" + chiave + " HTTP/1.1\r\n" + host + "X-Grande: " + std::string(20000, 'x') + "\r\n\r\n",
       "HTTP/1.1 400 Bad Request"},
      {"indirizzo_enorme", "GET /" + std::string(10000, 'a') + chiave + " HTTP/1.1\r\n" + host + "\r\n",
       "HTTP/1.1 414 URI Too Long"},
      {"non_http", "\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03 not http at all\r\n\r\n"s, "HTTP/1.1 400 Bad Request"},
  };
  for (const caso& c : casi) {
    SCOPED_TRACE(c.nome);
    connessione k(porta);
    ASSERT_TRUE(k.collegata());
    k.manda(c.richiesta);
    EXPECT_TRUE(k.ricevi().starts_with(c.risposta));
  }

  // Many connections at once: each gets its answer.
  {
    std::vector<std::unique_ptr<connessione>> tante;
    for (int i = 0; i < 100; ++i) {
      tante.push_back(std::make_unique<connessione>(porta));
      tante.back()->manda("GET /esito" + chiave + " HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n");
    }
    int risposte = 0;
    for (auto& k : tante) risposte += k->ricevi().starts_with("HTTP/1.1 200 OK") ? 1 : 0;
    EXPECT_EQ(risposte, 100);
  }

  // Connections that say nothing hold a thread each for a few seconds at
  // most: the page is still served meanwhile, or soon after.
  {
    std::vector<std::unique_ptr<connessione>> mute;
    for (int i = 0; i < 40; ++i) mute.push_back(std::make_unique<connessione>(porta));
    const auto inizio = std::chrono::steady_clock::now();
    auto r = cliente(porta).Get(w.con_chiave("/esito"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - inizio, 15s);
  }

  // Event streams beyond what the threads allow are refused, and said so.
  {
    std::vector<std::unique_ptr<flusso_eventi>> flussi;
    for (int i = 0; i < 11; ++i) {  // with `eventi`, twelve
      flussi.push_back(std::make_unique<flusso_eventi>(porta, w.chiave()));
      ASSERT_TRUE(flussi.back()->dopo(0));
    }
    auto r = cliente(porta).Get(w.con_chiave("/eventi"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 503);
    EXPECT_EQ(r->get_header_value("Retry-After"), "2");
  }

  // Through it all the watch went on: a save still reaches the page.
  scrivi(dir / "V_1-.txt", sostituisci(treno, "segnale,    3700", "segnale,    3800"));
  e = eventi.dopo((*e)["number"]);
  ASSERT_TRUE(e) << w.errori();
  EXPECT_EQ((*e)["status"], 0);
  EXPECT_EQ(w.interrompi(), 0) << w.errori();
}

TEST_F(watch_test, uso_errato_e_porta_occupata_finiscono_subito) {
  struct caso {
    std::vector<std::string> argomenti;
    int stato;
    const char* messaggio;
  };
  scrivi(dir / "un_file", "x");
  const caso casi[] = {
      {{"--name", "V/W", "--number", "1"}, 2, "--name \"V/W\""},
      {{"--name", "V", "--number", "1", "--out", "un_file"}, 2, "non è una cartella"},
      {{"--name", "V", "--number", "1", "--port", "0"}, 2, "--port"},
      // The drawing would take a source's place.
      {{"--name", "V", "--number", "1", "--line", "V_1.svg"}, 2, "prenderebbe il posto del sorgente \"V_1.svg\""},
      {{"--name", "V", "--number", "1", "--train", "./V_1.svg"}, 2, "il disegno \"./V_1.svg\""},
  };
  const auto prima = istantanea(dir.percorso());
  for (const caso& c : casi) {
    watch_in_corso w(dir.percorso(), c.argomenti);
    ASSERT_TRUE(w.finito(20s)) << c.argomenti[1];
    EXPECT_EQ(w.interrompi(), c.stato);
    EXPECT_NE(w.errori().find(c.messaggio), std::string::npos) << w.errori();
    EXPECT_EQ(istantanea(dir.percorso()), prima);
  }

  // A second watch on the port of the first.
  watch_in_corso primo(dir.percorso(), {"--name", "V", "--number", "1"});
  const int porta = primo.porta();
  ASSERT_GT(porta, 0) << primo.errori();
  cartella_temporanea altra;
  watch_in_corso secondo(altra.percorso(), {"--name", "V", "--number", "1", "--port", std::to_string(porta)});
  ASSERT_TRUE(secondo.finito(20s));
  EXPECT_EQ(secondo.interrompi(), 3);
  EXPECT_NE(secondo.errori().find("la porta " + std::to_string(porta)), std::string::npos) << secondo.errori();
  EXPECT_TRUE(fs::is_empty(altra.percorso()));
  EXPECT_EQ(primo.interrompi(), 0);
}

// The bytes a process has read so far from files and sockets (Linux).
long long byte_letti(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/io");
  for (std::string riga; std::getline(in, riga);)
    if (riga.starts_with("rchar:")) return std::stoll(riga.substr(6));
  return -1;
}

TEST_F(watch_test, ferma_non_rilegge_i_sorgenti) {
  // 4 MB of empty lines after the train's text: a long text.
  constexpr long long lunghezza = 4 << 20;
  scrivi(dir / "V_1-.txt", treno + std::string(lunghezza, '\n'));
  watch_in_corso w(dir.percorso(), {"--name", "V", "--number", "1"});
  const int porta = w.porta();
  ASSERT_GT(porta, 0) << w.errori();
  flusso_eventi eventi(porta, w.chiave());
  std::optional<json> e = eventi.dopo(0, 60s);
  ASSERT_TRUE(e) << w.errori();
  EXPECT_EQ((*e)["status"], 0);
  // Past the seconds after the build in which the contents are still
  // read, three idle seconds read nothing of them: once a second it would
  // be 4 MB each time.
  std::this_thread::sleep_for(5500ms);
  const long long prima = byte_letti(w.pid());
  std::this_thread::sleep_for(3s);
  const long long dopo = byte_letti(w.pid());
  ASSERT_GE(prima, 0);
  EXPECT_LT(dopo - prima, lunghezza);
  // Still watching: a save is built.
  scrivi(dir / "V_1-.txt", sostituisci(treno, "segnale,    3700", "segnale,    3800"));
  e = eventi.dopo((*e)["number"]);
  ASSERT_TRUE(e) << w.errori();
  EXPECT_EQ((*e)["status"], 0);
  EXPECT_EQ(w.interrompi(), 0) << w.errori();
}

// --- speed ---------------------------------------------------------------------

// From a save of the largest scenario's line source to the new build's
// drawing and outcome on the event stream: the server's part of the way to
// the page (the browser's test, tools/osserva/prova_pagina, times the rest).
// Printed, not asserted: the figure depends on the machine.
TEST(watch_velocita, dal_salvataggio_al_disegno_nuovo_allo_scenario_massimo) {
  const scenario_generato s = genera_scenario_massimo();
  cartella_temporanea dir;
  const std::string linea = testo_sorgente(s.righe_linea);
  scrivi(dir / (s.nome_scenario + "_linea.txt"), linea);
  scrivi(dir / (s.nome_scenario + "_" + s.numero_treno + "-.txt"), testo_sorgente(s.righe_treno));
  watch_in_corso w(dir.percorso(), {"--name", s.nome_scenario, "--number", s.numero_treno});
  const int porta = w.porta(60s);
  ASSERT_GT(porta, 0) << w.errori();
  flusso_eventi eventi(porta, w.chiave());
  std::optional<json> e = eventi.dopo(0, 120s);
  ASSERT_TRUE(e) << w.errori();
  ASSERT_EQ((*e)["status"], 0) << e->dump();
  std::vector<double> ms;
  for (int i = 0; i < 5; ++i) {
    // A curve's radius changed: the line file, the map and the profile are
    // all made again.
    const std::string r = std::to_string(310 + 10 * i);
    scrivi(dir / (s.nome_scenario + "_linea.txt"), sostituisci(linea, "curvas1, 200, 300", "curvas1, 200, " + r));
    const auto salvato = std::chrono::steady_clock::now();
    e = eventi.dopo((*e)["number"], 120s);
    ASSERT_TRUE(e) << w.errori();
    const auto arrivato = std::chrono::steady_clock::now();
    ASSERT_EQ((*e)["status"], 0) << e->dump();
    ASSERT_EQ((*e)["drawing"]["current"], true);
    ASSERT_EQ(eventi.disegni().size(), static_cast<size_t>(i) + 2);  // the first build's, and one a save
    ms.push_back(std::chrono::duration<double, std::milli>(arrivato - salvato).count());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("scenario watch, scenario massimo: dal salvataggio al disegno (%zu byte) e all'esito nel flusso di "
              "eventi %.0f ms (mediana di 5), %.0f-%.0f ms\n",
              eventi.disegni().back().size(), ms[2], ms[0], ms[4]);
  EXPECT_EQ(w.interrompi(), 0);
}

}  // namespace
