// The author tool run as a process: clean builds byte-identical to the package
// program's, build errors with their position and source line, bad use that
// writes nothing, failed file operations, and inspect round trips of the
// files a build writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "driver/form1.h"
#include "model/nomi_file.h"
#include "ispeziona/decodifica.h"
#include "model/file_binari.h"
#include "model/windows1252.h"
#include "platform/posix/piattaforma_posix.h"
#include "sources/scenario_incorporato.h"
#include "support/cartella_temporanea.h"
#include "processo_strumento.h"
#include "support/processo.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

const std::string nome = "Borvale PF_Borvale PR";
const std::string numero = "31758";
const nomi_file nomi = nomi_dei_file(nome, numero);
const std::string file_linea = nomi.file_linea;
const std::string file_sim = nomi.file_sim;
const std::string file_dat = nomi.file_dat;
const std::string sorgente_linea = nomi.sorgente_linea;
const std::string sorgente_treno = nomi.sorgente_treno;

using namespace processo_strumento;

// A folder holding the embedded scenario's two source texts, written by the
// package program's own writers.
class scenario_test : public testing::Test {
 protected:
  void SetUp() override {
    piattaforma_posix sistema(dir.percorso());
    Form1 form(sistema);
    form.testi = scenario_incorporato();
    form.nome_scenario = nome;
    form.numero_treno = numero;
    form.dati_linea();
    form.dati_treno();
    testo_linea = leggi(dir / sorgente_linea);
    testo_treno = leggi(dir / sorgente_treno);
    ASSERT_FALSE(testo_linea.empty());
    ASSERT_FALSE(testo_treno.empty());
  }

  // The embedded scenario's last station goes back in time (12:00:00 after
  // 13:31:00), which a build says (orario_all_indietro): for a build with
  // nothing to say, the train source with that time put after the one
  // before, the same length.
  void senza_avvisi() {
    const std::string da = "12, 0, 0, Ultima stazione";
    const size_t p = testo_treno.find(da);
    ASSERT_NE(p, std::string::npos);
    testo_treno.replace(p, da.size(), "13,40, 0, Ultima stazione");
    scrivi(dir / sorgente_treno, testo_treno);
  }

  // The train source with `riga` added after the line that starts with `dopo`.
  std::string treno_con(const std::string& dopo, const std::string& riga) const {
    std::string t = testo_treno;
    size_t p = t.find(dopo + "\r\n");
    EXPECT_NE(p, std::string::npos);
    t.insert(p + dopo.size() + 2, riga + "\r\n");
    return t;
  }
  // The 1-based line number of `riga` in `testo`.
  static int numero_riga(const std::string& testo, const std::string& riga) {
    size_t p = testo.find(riga);
    return 1 + static_cast<int>(std::count(testo.begin(), testo.begin() + static_cast<std::ptrdiff_t>(p), '\n'));
  }

  // Without the line that says on success what was written (its own test
  // below).
  std::vector<std::string> build(std::vector<std::string> altro = {}) const {
    std::vector<std::string> a = {"build", "--name", nome, "--number", numero, "--quiet"};
    a.insert(a.end(), altro.begin(), altro.end());
    return a;
  }

  cartella_temporanea dir;
  std::string testo_linea, testo_treno;
};

TEST_F(scenario_test, una_costruzione_pulita_non_dice_nulla_e_lascia_i_sorgenti) {
  senza_avvisi();
  auto prima = istantanea(dir.percorso());
  esito_processo e = esegui(dir.percorso(), build());
  EXPECT_EQ(e.stato, 0) << e.errori;
  EXPECT_EQ(e.stampa, "");
  EXPECT_EQ(e.errori, "");
  auto dopo = istantanea(dir.percorso());
  // Exactly the three binary files are new; the sources are as they were.
  for (const std::string& f : {file_linea, file_sim, file_dat}) {
    ASSERT_EQ(dopo.count(f), 1u) << f;
    dopo.erase(f);
  }
  EXPECT_EQ(dopo, prima);
  EXPECT_EQ(fs::file_size(dir / file_linea), 219964u);
  EXPECT_EQ(fs::file_size(dir / file_dat), 3315u);
}

TEST_F(scenario_test, i_file_sono_identici_a_quelli_del_programma_pacchetto) {
  cartella_temporanea pacchetto;
  ASSERT_EQ(esegui_in_cartella(SCENARIO_PACKAGE_EXE, pacchetto.percorso()).stato, 0);

  // The tool builds from another folder, sources and output apart.
  fs::create_directory(dir / "sorgenti");
  fs::rename(dir / sorgente_linea, dir / "sorgenti" / "linea.txt");
  fs::rename(dir / sorgente_treno, dir / "sorgenti" / "treno.txt");
  esito_processo e = esegui(dir.percorso(), build({"--line", "sorgenti/linea.txt", "--train", "sorgenti/treno.txt",
                                                  "--out", "uscita"}));
  ASSERT_EQ(e.stato, 0) << e.errori;
  for (const std::string& f : {file_linea, file_sim, file_dat}) {
    SCOPED_TRACE(f);
    std::string atteso = leggi(pacchetto / f);
    ASSERT_FALSE(atteso.empty());
    EXPECT_TRUE(leggi(dir / "uscita" / f) == atteso);
  }
  // The output folder holds the binary files and nothing else.
  EXPECT_EQ(istantanea(dir / "uscita").size(), 3u);
}

TEST_F(scenario_test, json_di_una_costruzione_pulita_e_senza_file_della_linea) {
  senza_avvisi();
  // An older line file stays as it is when none is built.
  scrivi(dir / file_linea, "vecchio");
  esito_processo e = esegui(dir.percorso(), build({"--json", "--no-line-file"}));
  ASSERT_EQ(e.stato, 0) << e.errori;
  json j = json::parse(e.stampa);
  // The keys added beside the first ones: every diagnostic in one schema,
  // the tool's own lines, the exit status.
  EXPECT_EQ(j["diagnostics"], json::array());
  EXPECT_EQ(j["messages"], json::array());
  EXPECT_EQ(j["status"], 0);
  for (const char* k : {"diagnostics", "messages", "status"}) j.erase(k);
  EXPECT_EQ(j, json::parse(R"({"codice_errore": 0, "posizione_errore": 0, "grid_sized": true, "errore": null,
                               "files": [")" + file_sim + R"(", ")" + file_dat + R"("], "text": null,
                               "source": null, "source_line": null, "source_column": null,
                               "encodings": {"line": "windows-1252", "train": "windows-1252"},
                               "warnings": []})"));
  EXPECT_EQ(leggi(dir / file_linea), "vecchio");
  EXPECT_EQ(fs::file_size(dir / file_dat), 3315u);
}

TEST_F(scenario_test, un_errore_riporta_numero_posizione_sorgente_e_riga) {
  const std::string riga = "segnale,   10901,   2, 3, 1,  0, 0,    0,  0,0,0, 230";
  const std::string treno = treno_con("[segnali]", riga);
  const int numero_atteso = numero_riga(treno, riga);
  fs::create_directory(dir / "src");
  scrivi(dir / "src" / "treno.txt", treno);
  esito_processo e = esegui(dir.percorso(), build({"--train", "src/treno.txt", "--out", "out", "--json"}));
  EXPECT_EQ(e.stato, 1);
  // The column of the signal's position field.
  const std::string dove = "src/treno.txt:" + std::to_string(numero_atteso) + ":12: ";
  EXPECT_TRUE(contiene(e.errori, dove + "Errore n. 15 a 10901 m: ")) << e.errori;
  EXPECT_TRUE(contiene(e.errori, "oltre la fine della griglia")) << e.errori;
  json j = json::parse(e.stampa);
  EXPECT_EQ(j["codice_errore"], 15);
  EXPECT_EQ(j["posizione_errore"], 10901);
  EXPECT_EQ(j["grid_sized"], true);
  EXPECT_EQ(j["errore"], nullptr);
  EXPECT_EQ(j["files"], json({file_linea, file_sim, file_dat}));
  EXPECT_EQ(j["source"], "src/treno.txt");
  EXPECT_EQ(j["source_line"], numero_atteso);
  EXPECT_EQ(j["source_column"], 12);
  EXPECT_EQ(j["warnings"], json::array());
  // The message's words as standard error has them after the place.
  const std::string parole = j["text"];
  EXPECT_TRUE(parole.starts_with("Errore n. 15 a 10901 m: ")) << parole;
  EXPECT_TRUE(contiene(e.errori, dove + parole)) << e.errori;
  // The error is the one diagnostic, in the schema every output shares.
  ASSERT_EQ(j["diagnostics"].size(), 1u);
  const json& d = j["diagnostics"][0];
  EXPECT_EQ(d["severity"], "error");
  EXPECT_EQ(d["code"], "E15");
  EXPECT_EQ(d["file"], "src/treno.txt");
  EXPECT_EQ(d["line"], numero_atteso);
  EXPECT_EQ(d["column"], 12);
  EXPECT_EQ(d["metres"], 10901);
  EXPECT_EQ(d["text"], parole);
  EXPECT_EQ(d["message"], dove + parole);
  EXPECT_EQ(d["quote"], riga);
  EXPECT_EQ(j["status"], 1);
  EXPECT_EQ(j.size(), 14u);
  // The error leaves all the files, and the author's source as it was.
  EXPECT_EQ(fs::file_size(dir / "out" / file_dat), 3315u);
  EXPECT_EQ(leggi(dir / "src" / "treno.txt"), treno);

  // Without --json: the same report, nothing on standard output.
  esito_processo testo = esegui(dir.percorso(), build({"--train", "src/treno.txt", "--out", "out"}));
  EXPECT_EQ(testo.stato, 1);
  EXPECT_EQ(testo.stampa, "");
  EXPECT_EQ(testo.errori, e.errori);
}

TEST_F(scenario_test, un_avviso_sullo_standard_error_e_con_werror_lo_stato_1) {
  // A misspelt key: the line is dropped, the build goes through.
  senza_avvisi();
  std::string treno = testo_treno;
  treno.replace(treno.find("sabbia,"), 7, "sabia,");
  scrivi(dir / sorgente_treno, treno);
  const std::string riga =
      sorgente_treno + ":" + std::to_string(numero_riga(treno, "sabia,")) +
      ":1: attenzione: \"sabia\" non è una chiave: la riga è scartata; forse \"sabbia\"? [chiave_sconosciuta]\n";

  esito_processo e = esegui(dir.percorso(), build({"--out", "senza"}));
  EXPECT_EQ(e.stato, 0);
  EXPECT_EQ(e.stampa, "");
  EXPECT_EQ(e.errori, riga);

  // The source line under it, with a caret under the column.
  e = esegui(dir.percorso(), build({"--out", "senza", "--show-line"}));
  EXPECT_EQ(e.errori, riga + "sabia,    0\n^\n");

  // --werror: the status of an error, and the files written as without it.
  e = esegui(dir.percorso(), build({"--out", "con", "--werror"}));
  EXPECT_EQ(e.stato, 1);
  EXPECT_EQ(e.errori, riga + "1 avviso, trattato come errore (--werror)\n");
  for (const std::string& f : {file_linea, file_sim, file_dat}) {
    ASSERT_TRUE(fs::exists(dir / "con" / f)) << f;
    EXPECT_TRUE(leggi(dir / "con" / f) == leggi(dir / "senza" / f)) << f;
  }

  // --json: each warning as an object, naming the source as given.
  fs::create_directory(dir / "src");
  fs::rename(dir / sorgente_treno, dir / "src" / "treno.txt");
  e = esegui(dir.percorso(), build({"--train", "src/treno.txt", "--json", "--werror"}));
  EXPECT_EQ(e.stato, 1);
  json j = json::parse(e.stampa);
  EXPECT_EQ(j["codice_errore"], 0);
  EXPECT_EQ(j["warnings"], json::parse(R"([{"source": "src/treno.txt", "line": 4, "column": 1,
                                            "code": "chiave_sconosciuta",
                                            "text": "\"sabia\" non è una chiave: la riga è scartata; forse \"sabbia\"?"}])"));
}

TEST_F(scenario_test, senza_griglia_nessun_file_binario) {
  // No "[generale]" in the line source: error 102 before the grid is sized.
  scrivi(dir / sorgente_linea, "lunghezza percorso, 4000\r\n");
  scrivi(dir / file_sim, "vecchio");
  auto prima = istantanea(dir.percorso());
  esito_processo e = esegui(dir.percorso(), build({"--json"}));
  EXPECT_EQ(e.stato, 1);
  EXPECT_TRUE(contiene(e.errori, "Errore n. 102: ")) << e.errori;
  EXPECT_TRUE(contiene(e.errori, "nessun file binario")) << e.errori;
  json j = json::parse(e.stampa);
  EXPECT_EQ(j["codice_errore"], 102);
  EXPECT_EQ(j["grid_sized"], false);
  EXPECT_EQ(j["files"], json::array());
  EXPECT_EQ(j["source"], sorgente_linea);
  EXPECT_EQ(istantanea(dir.percorso()), prima);
}

TEST_F(scenario_test, un_timbro_gia_usato_non_scrive_nulla) {
  // A code point in cell 1 takes the stamp's place.
  scrivi(dir / sorgente_treno, treno_con("[codici]", "abbattimento,   50,  180"));
  auto prima = istantanea(dir.percorso());
  esito_processo e = esegui(dir.percorso(), build({"--json"}));
  EXPECT_EQ(e.stato, 1);
  EXPECT_TRUE(contiene(e.errori, "Errore n. 1250: ")) << e.errori;
  // What holds the place, for the author to find.
  EXPECT_TRUE(contiene(e.errori, "(nella cella 1 della griglia, all'inizio del percorso e riservata al timbro, c'è "
                                 "un abbattimento: va messo più avanti)"))
      << e.errori;
  json j = json::parse(e.stampa);
  EXPECT_EQ(j["codice_errore"], 0);
  EXPECT_EQ(j["errore"], "1250");
  EXPECT_TRUE(j["text"].get<std::string>().starts_with("Errore n. 1250: ")) << j["text"];
  EXPECT_EQ(j["grid_sized"], true);
  EXPECT_EQ(j["files"], json::array());
  EXPECT_EQ(j["source"], nullptr);
  EXPECT_EQ(istantanea(dir.percorso()), prima);
}

TEST_F(scenario_test, un_uso_errato_non_scrive_nulla) {
  scrivi(dir / "file", "non una cartella");
  fs::create_directory(dir / "sorgenti");
  scrivi(dir / "sorgenti" / (nome + "_linea.dat"), testo_linea);
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  struct caso {
    const char* nome;
    std::vector<std::string> argomenti;
    const char* messaggio;
  };
  const caso casi[] = {
      {"opzione sconosciuta", build({"--verbose"}), "--verbose"},
      {"nessun comando", {}, ""},
      {"comando sbagliato", {"biuld", "--name", nome}, "\"biuld\" non è un comando (forse \"build\"?)"},
      {"opzione mancante, con l'aiuto del suo comando", {"build", "--number", numero}, "scenario build --help"},
      {"nome mancante", {"build", "--number", numero}, "--name"},
      {"nome vuoto", {"build", "--name", "", "--number", numero}, "--name"},
      {"sorgente mancante", build({"--train", "manca.txt"}), "manca.txt"},
      {"sorgente che è una cartella", build({"--line", "sorgenti"}), "sorgenti"},
      // Read at once or refused, never waited on or read without end.
      {"sorgente che è una FIFO", build({"--line", "fifo"}), "\"fifo\": non è un file ordinario ma una FIFO"},
      {"sorgente senza fine", build({"--train", "/dev/zero"}), "non è un file ordinario ma un dispositivo"},
      // A terminal's title set, shown and not done.
      {"caratteri di controllo nel nome", {"build", "--name", "\x1b]0;preso\x07", "--number", numero},
       "--name \"\\x1b]0;preso\\x07\" contiene un carattere di controllo"},
      {"separatore nel nome", {"build", "--name", "../fuori", "--number", numero}, "--name"},
      {"separatore nel numero", {"build", "--name", nome, "--number", "a/b"}, "--number"},
      {"barra rovesciata", {"build", "--name", "a\\b", "--number", numero}, "--name"},
      {"due punti", {"build", "--name", "..", "--number", numero}, "--name"},
      {"carattere fuori da Windows-1252 nel nome", {"build", "--name", "Valle \u2192 Monte", "--number", numero},
       "U+2192"},
      {"emoji nel numero", {"build", "--name", nome, "--number", "2041\U0001F682"}, "U+1F682"},
      {"nome non UTF-8", {"build", "--name", "Citt\xE0", "--number", numero}, "UTF-8"},
      {"nome troppo lungo", {"build", "--name", std::string(250, 'a'), "--number", numero}, "troppo lunghi"},
      {"uscita che è un file", build({"--out", "file"}), "file"},
      {"uscita sopra un sorgente", build({"--line", "sorgenti/" + nome + "_linea.dat", "--out", "sorgenti"}),
       "sorgente"},
      {"passo zero", {"inspect", "x.dat", "--step", "0"}, "--step"},
      {"ispeziona senza file", {"inspect"}, "FILE"},
  };
  auto prima = istantanea(dir.percorso());
  for (const caso& c : casi) {
    SCOPED_TRACE(c.nome);
    esito_processo e = esegui(dir.percorso(), c.argomenti);
    EXPECT_EQ(e.stato, 2);
    EXPECT_EQ(e.stampa, "");
    EXPECT_FALSE(e.errori.empty());
    EXPECT_TRUE(contiene(e.errori, c.messaggio)) << e.errori;
    EXPECT_FALSE(contiene(e.errori, "\x1b"));
    EXPECT_EQ(istantanea(dir.percorso()), prima);
  }
  // Bad use with --json: still nothing on standard output.
  esito_processo e = esegui(dir.percorso(), build({"--json", "--train", "manca.txt"}));
  EXPECT_EQ(e.stato, 2);
  EXPECT_EQ(e.stampa, "");
}

// `scenario timetable` from its command line: the options reach the train,
// the embedded scenario's last time is the warning a build gives, the exit
// status is build's, and nothing is written.
TEST_F(scenario_test, timetable_dalla_riga_di_comando) {
  const std::vector<std::string> orario = {"timetable", "--name", nome, "--number", numero};
  auto con = [&](std::vector<std::string> altro) {
    std::vector<std::string> a = orario;
    a.insert(a.end(), altro.begin(), altro.end());
    return a;
  };
  const auto prima = istantanea(dir.percorso());
  esito_processo e = esegui(dir.percorso(), con({"--json", "--cars", "0", "--braked-mass", "1000", "--acceleration",
                                                 "0.4", "--braking", "0.8", "--loco-length", "15", "--car-length",
                                                 "24", "--adhesion", "0.25", "--dwell", "45"}));
  EXPECT_EQ(e.stato, 0) << e.errori;
  const json j = json::parse(e.stampa);
  const json& m = j["timetable"]["model"];
  EXPECT_EQ(m["cars"], 0);
  EXPECT_EQ(m["cars_from"], "option");
  EXPECT_EQ(m["braked_mass_given"], 1000);
  EXPECT_EQ(m["braked_mass"], 250);  // taken at the end of its range, and said
  EXPECT_EQ(m["acceleration"], 0.4);
  EXPECT_EQ(m["braking_at_100"], 0.8);
  EXPECT_EQ(m["length"], 15);
  EXPECT_EQ(m["car_length"], 24);
  EXPECT_EQ(m["adhesion"], 0.25);
  EXPECT_EQ(m["dwell"], 45);
  ASSERT_EQ(j["diagnostics"].size(), 1u) << e.stampa;
  EXPECT_EQ(j["diagnostics"][0]["code"], "orario_all_indietro");
  EXPECT_EQ(j["diagnostics"][0]["line"], numero_riga(testo_treno, "12, 0, 0, Ultima stazione"));
  EXPECT_EQ(j["timetable"]["stops"][2]["verdict"], "backwards");

  // The table, and the warning on standard error; --werror makes it 1.
  e = esegui(dir.percorso(), orario);
  EXPECT_EQ(e.stato, 0) << e.errori;
  EXPECT_TRUE(contiene(e.stampa, "  vetture         4          --cars (dallo scenario)\n")) << e.stampa;
  EXPECT_TRUE(contiene(e.errori, "[orario_all_indietro]")) << e.errori;
  EXPECT_EQ(esegui(dir.percorso(), con({"--werror"})).stato, 1);
  // Bad use: a negative number of cars, a folder and the names.
  for (const std::vector<std::string>& a : {con({"--cars", "-1"}), con({"--acceleration", "0"}), con({"."})}) {
    e = esegui(dir.percorso(), a);
    EXPECT_EQ(e.stato, 2) << e.errori;
    EXPECT_EQ(e.stampa, "");
  }
  EXPECT_EQ(istantanea(dir.percorso()), prima);
}

TEST_F(scenario_test, l_aiuto_del_programma_e_di_ogni_comando) {
  struct caso {
    std::vector<std::string> argomenti;
    std::vector<std::string> parole;
  };
  const caso casi[] = {
      {{"--help"}, {"build", "timetable", "inspect", "watch"}},
      {{"build", "--help"},
       {"--name", "--number", "--line", "--train", "--out", "--no-line-file", "--json", "--encoding", "--show-line",
        "--werror"}},
      {{"inspect", "--help"}, {"FILE", "--json", "--all", "--step"}},
      {{"watch", "--help"}, {"--name", "--number", "--line", "--train", "--out", "--port", "--encoding", "--show-line"}},
      {{"timetable", "--help"},
       {"DIR", "--name", "--number", "--line", "--train", "--encoding", "--json", "--werror", "--cars", "--braked-mass",
        "--acceleration", "--braking", "--loco-length", "--car-length", "--dwell", "--adhesion"}},
      {{"pack", "--help"}, {"DIR", "--windows", "--linux", "--encoding", "--werror", "--force"}},
      {{"unpack", "--help"}, {"PROGRAM", "DIR", "--encoding"}},
      {{"new", "--help"}, {"DIR", "--encoding"}},
      {{"--version"}, {"scenario 1."}},
  };
  for (const caso& c : casi) {
    esito_processo e = esegui(dir.percorso(), c.argomenti);
    EXPECT_EQ(e.stato, 0);
    for (const std::string& p : c.parole) EXPECT_TRUE(contiene(e.stampa, p)) << p << "\n" << e.stampa;
  }
}

TEST_F(scenario_test, un_file_binario_che_non_puo_essere_scritto) {
  // A folder where the .sim file goes: the line file is moved, then the move
  // of the .sim fails and is named.
  fs::create_directories(dir / "out" / file_sim);
  esito_processo e = esegui(dir.percorso(), build({"--out", "out", "--json"}));
  EXPECT_EQ(e.stato, 3);
  EXPECT_TRUE(contiene(e.errori, "out/" + file_sim)) << e.errori;
  json j = json::parse(e.stampa);
  EXPECT_EQ(j["files"], json({file_linea}));
  EXPECT_EQ(fs::file_size(dir / "out" / file_linea), 219964u);
  EXPECT_FALSE(fs::exists(dir / "out" / file_dat));
  // No working folder is left behind.
  for (const auto& voce : fs::directory_iterator(dir / "out"))
    EXPECT_FALSE(voce.path().filename().string().starts_with(".")) << voce.path();

  // A file system that refuses the line file's size: the build's own write
  // fails, named as the output file.
  esito_processo grande = esegui(dir.percorso(), build({"--out", "piccolo"}), 100000);
  EXPECT_EQ(grande.stato, 3);
  EXPECT_TRUE(contiene(grande.errori, "piccolo/" + file_linea)) << grande.errori;
  EXPECT_EQ(istantanea(dir / "piccolo").size(), 0u);
}

TEST_F(scenario_test, i_nomi_in_windows_1252_e_quelli_che_non_ci_stanno) {
  // File names as given (UTF-8); inside the files Windows-1252.
  const std::string nome_accentato = "Caff\xC3\xA8 \xE2\x80\x93 Sal\xC3\xB2";  // "Caffè – Salò"
  const nomi_file accentati = nomi_dei_file(nome_accentato, "7");
  fs::rename(dir / sorgente_linea, dir / accentati.sorgente_linea);
  fs::rename(dir / sorgente_treno, dir / accentati.sorgente_treno);
  esito_processo e = esegui(dir.percorso(), {"build", "--name", nome_accentato, "--number", "7"});
  ASSERT_EQ(e.stato, 0) << e.errori;
  tabella_testata t = decodifica_testata(leggi(dir / accentati.file_sim));
  EXPECT_EQ(t[85].nome, "Caff\xE8 \x96 Sal\xF2");
  EXPECT_EQ(t[86].nome, "7");
  EXPECT_TRUE(fs::exists(dir / accentati.file_linea));

  esito_processo i = esegui(dir.percorso(), {"inspect", accentati.file_sim, "--json"});
  ASSERT_EQ(i.stato, 0) << i.errori;
  EXPECT_EQ(json::parse(i.stampa)["voci"][85]["nome"], nome_accentato);

  // A character Windows-1252 lacks is refused, not replaced: a "?" in the
  // files would be a name the author never wrote.
  const std::string nome_greco = "Caff\xC3\xA8 \xCE\xA9";  // "Caffè Ω"
  const nomi_file greci = nomi_dei_file(nome_greco, "7");
  fs::copy_file(dir / accentati.sorgente_linea, dir / greci.sorgente_linea);
  fs::copy_file(dir / accentati.sorgente_treno, dir / greci.sorgente_treno);
  auto prima = istantanea(dir.percorso());
  esito_processo g = esegui(dir.percorso(), {"build", "--name", nome_greco, "--number", "7"});
  EXPECT_EQ(g.stato, 2);
  EXPECT_TRUE(contiene(g.errori, "U+03A9 \"\xCE\xA9\", che non esiste in Windows-1252")) << g.errori;
  EXPECT_EQ(istantanea(dir.percorso()), prima);
}

// --- inspect ---------------------------------------------------------------------

class ispeziona_test : public scenario_test {
 protected:
  void SetUp() override {
    scenario_test::SetUp();
    esito_processo e = esegui(dir.percorso(), build());
    ASSERT_EQ(e.stato, 0) << e.errori;
  }
  json ispeziona_json(const std::string& file, std::vector<std::string> altro = {}) {
    std::vector<std::string> a = {"inspect", file, "--json"};
    a.insert(a.end(), altro.begin(), altro.end());
    esito_processo e = esegui(dir.percorso(), a);
    EXPECT_EQ(e.stato, 0) << e.errori;
    EXPECT_EQ(e.errori, "");
    return json::parse(e.stampa);
  }
};

TEST_F(ispeziona_test, la_griglia_in_json_torna_agli_stessi_byte) {
  json j = ispeziona_json(file_dat);
  EXPECT_EQ(j["tipo_file"], "percorso");
  EXPECT_EQ(j["celle"], 221);
  std::vector<cella> p;
  for (const json& r : j["righe"]) {
    cella c{r["tipo"], r["dato1"], r["dato2"], r["dato3"], r["dato4"], r["tempo"], r["avvicinamento"],
            r["montagna"], r["velocita"], r["pendenza"], r["aderenza"]};
    EXPECT_EQ(r["nome_tipo"], std::string(nome_tipo_cella(c.tipo)));
    for (int i = r["da"]; i <= r["a"].get<int>(); ++i) p.push_back(c);
  }
  EXPECT_TRUE(immagine_percorso(p) == leggi(dir / file_dat));
  // The stamps of cell 1 and the signal of cell 19.
  ASSERT_EQ(p.size(), 221u);
  EXPECT_EQ(p[1].dato1, 5121);
  EXPECT_EQ(p[19].tipo, segnale);
}

TEST_F(ispeziona_test, la_testata_in_json_torna_agli_stessi_byte) {
  json j = ispeziona_json(file_sim);
  ASSERT_EQ(j["voci"].size(), 87u);
  tabella_testata t;
  for (const json& v : j["voci"]) {
    voce& x = t[v["indice"].get<size_t>()];
    x = {v["tipo"], v["primo"], v["secondo"], v["terzo"], v["marca"], da_utf8_a_cp1252(v["nome"].get<std::string>()),
         v["intero1"], v["intero2"], v["intero3"], v["intero4"], v["intero5"], v["opzione1"], v["opzione2"],
         v["opzione3"], v["opzione4"], v["orario"]};
  }
  EXPECT_TRUE(immagine_testata(t) == leggi(dir / file_sim));
  EXPECT_EQ(j["voci"][85]["ruolo"], "scenario");
  EXPECT_EQ(j["voci"][85]["nome"], nome);
  EXPECT_EQ(j["voci"][85]["intero1"], 610);
  EXPECT_EQ(j["voci"][1]["ruolo"], "stazione");
  EXPECT_EQ(j["voci"][1]["nome"], "BORVALE P.F.");
  EXPECT_EQ(j["voci"][0]["ruolo"], "nessun ruolo");
}

TEST_F(ispeziona_test, il_tracciato_in_json_torna_agli_stessi_byte) {
  json j = ispeziona_json(file_linea, {"--all"});
  EXPECT_EQ(j["metri"], 11001);
  const json& punti = j["punti"];
  ASSERT_EQ(punti.size(), 11001u);
  tabella_tracciato t;
  t.crea(11000);
  for (const json& punto : punti) {
    int32_t m = punto["metro"];
    for (int k = 0; k < 2; ++k) {
      const json& v = punto[k == 0 ? "x" : "y"];
      if (v.is_number_integer()) t.metti_intero(m, k, v.get<int16_t>());
      else if (v.is_number_float()) t.metti_doppio(m, k, v.get<double>());
      else EXPECT_TRUE(v.is_null());
    }
  }
  EXPECT_TRUE(t.immagine() == leggi(dir / file_linea));
  EXPECT_EQ(punti[1]["y"], 1);
  EXPECT_TRUE(punti[1]["y"].is_number_integer());
  EXPECT_EQ(punti[11000]["x"], nullptr);

  // Sampled by default: the first and last three metres and every 100th.
  json campione = ispeziona_json(file_linea);
  EXPECT_EQ(campione["punti"].size(), 3u + 109u + 3u);
  json fitto = ispeziona_json(file_linea, {"--step", "1000"});
  EXPECT_EQ(fitto["punti"].size(), 3u + 10u + 3u);
  EXPECT_EQ(fitto["punti"][3], punti[1000]);
}

TEST_F(ispeziona_test, le_tabelle_di_testo) {
  struct caso {
    std::string file;
    std::vector<std::string> righe;
  };
  const caso casi[] = {
      {file_dat, {"griglia del percorso, 3315 byte", "\n1           0 libero                   5121   ",
                  "\n19          1 segnale                    30     10      0      6   230"}},
      {file_sim, {"voce 85 (scenario): nome \"" + nome + "\"", "intero1 610 (timbro)",
                  "voce 1 (stazione): nome \"BORVALE P.F.\"", "(sfondo due)", ": vuote"}},
      {file_linea, {"219964 byte", "\n0        0                        0\n", "\n1        0                        1\n",
                    "\n2        0.0                      2.0\n", "\n11000    -                        -\n"}},
  };
  for (const caso& c : casi) {
    esito_processo e = esegui(dir.percorso(), {"inspect", c.file});
    EXPECT_EQ(e.stato, 0) << e.errori;
    for (const std::string& r : c.righe) EXPECT_TRUE(contiene(e.stampa, r)) << r << "\n" << e.stampa.substr(0, 3000);
  }
}

TEST_F(ispeziona_test, un_file_guasto_nomina_l_offset) {
  const std::string sim = leggi(dir / file_sim);
  std::string linea = leggi(dir / file_linea);
  linea[8] = 9;  // the type code of element (2, 0)
  scrivi(dir / "corto.sim", sim.substr(0, 100));
  scrivi(dir / "guasto_linea.dat", linea);
  scrivi(dir / "storto.dat", leggi(dir / file_dat) + "x");
  struct caso {
    std::string file;
    int stato;
    std::string messaggio;
  };
  const caso casi[] = {
      {"corto.sim", 1, "offset 94: voce 2: testo troncato, lunghezza 12 ma restano 4 byte"},
      {"guasto_linea.dat", 1, "offset 8: elemento 2 con codice di tipo sconosciuto 9"},
      {"storto.dat", 1, "offset 3315: "},
      {"manca.dat", 2, "manca.dat"},
      {sorgente_linea + ".txt", 2, "non finisce con"},
  };
  for (const caso& c : casi) {
    SCOPED_TRACE(c.file);
    esito_processo e = esegui(dir.percorso(), {"inspect", c.file});
    EXPECT_EQ(e.stato, c.stato);
    EXPECT_EQ(e.stampa, "");
    EXPECT_TRUE(contiene(e.errori, c.messaggio)) << e.errori;
  }
}

// The folder as the unit of work: `build DIR` takes the names and the two
// sources from it, and checks the other files as pack does; on success one
// line says what was written, which --quiet leaves out.
TEST_F(scenario_test, build_di_una_cartella_e_la_riga_di_riepilogo) {
  const fs::path valdigrano = fs::path(SCENARI_DIR) / "valdigrano";
  fs::copy(valdigrano, dir / "mio");
  esito_processo e = esegui(dir.percorso(), {"build", "mio", "--out", "prova"});
  EXPECT_EQ(e.stato, 0) << e.errori;
  EXPECT_TRUE(e.errori.starts_with("scenario build: \"Valdigrano_Pieve Alta\" 20417, 3 file binari scritti in "
                                   "\"prova\"; nessun avviso; "))
      << e.errori;
  EXPECT_EQ(std::count(e.errori.begin(), e.errori.end(), '\n'), 1);
  // The same files as from the pair of sources.
  const nomi_file v = nomi_dei_file("Valdigrano_Pieve Alta", "20417");
  fs::copy_file(valdigrano / "linea.txt", dir / v.sorgente_linea);
  fs::copy_file(valdigrano / "treno.txt", dir / v.sorgente_treno);
  e = esegui(dir.percorso(), {"build", "--name", "Valdigrano_Pieve Alta", "--number", "20417", "--out", "coppia",
                              "--quiet"});
  EXPECT_EQ(e.stato, 0) << e.errori;
  EXPECT_EQ(e.errori, "");
  EXPECT_TRUE(istantanea(dir / "prova") == istantanea(dir / "coppia"));

  // A document the simulator's files cannot hold: refused at build time,
  // not first at pack, at its file, line and column.
  {
    std::ofstream note(dir / "mio" / "note.txt", std::ios::binary | std::ios::trunc);
    note << "Nota in UTF-8, perch\xC3\xA9 l'editor salva cos\xC3\xAC\r\nfreccia \xE2\x86\x92\r\n";
  }
  e = esegui(dir.percorso(), {"build", "mio", "--out", "altra", "--json"});
  EXPECT_EQ(e.stato, 2);
  EXPECT_EQ(e.stampa, "");
  EXPECT_TRUE(contiene(e.errori, "mio/note.txt:2:9: ")) << e.errori;
  EXPECT_TRUE(contiene(e.errori, "U+2192")) << e.errori;
  EXPECT_FALSE(fs::exists(dir / "altra"));

  // A folder and a name at once: which one is meant is not clear.
  e = esegui(dir.percorso(), {"build", "mio", "--name", "x"});
  EXPECT_EQ(e.stato, 2);
  EXPECT_TRUE(contiene(e.errori, "non vanno insieme")) << e.errori;
}

// The author's language throughout: the help in Italian, an unknown option
// named as such with the nearest, `explain` with the reference's words.
TEST_F(scenario_test, in_italiano_e_explain) {
  esito_processo e = esegui(dir.percorso(), {"build", "--help"});
  EXPECT_EQ(e.stato, 0);
  for (const char* p : {"Uso:", "Opzioni:", "Mostra questo aiuto ed esce", "La cartella dello scenario"})
    EXPECT_TRUE(contiene(e.stampa, p)) << p << "\n" << e.stampa;
  EXPECT_FALSE(contiene(e.stampa, "Print this help")) << e.stampa;

  e = esegui(dir.percorso(), {"build", "--nmae", nome, "--number", numero});
  EXPECT_EQ(e.stato, 2);
  EXPECT_TRUE(e.errori.starts_with("scenario: --nmae: opzione sconosciuta, forse --name?\n")) << e.errori;

  e = esegui(dir.percorso(), {"build", "mio", "--encoding", "latin1"});
  EXPECT_EQ(e.stato, 2);
  EXPECT_TRUE(contiene(e.errori, "\"latin1\" non è tra i valori ammessi (auto, utf-8, windows-1252)")) << e.errori;

  e = esegui(dir.percorso(), {"explain", "E15"});
  EXPECT_EQ(e.stato, 0) << e.errori;
  EXPECT_TRUE(e.stampa.starts_with("15\nmessaggio: Errore n. 15 a P m: la posizione di un elemento")) << e.stampa;
  e = esegui(dir.percorso(), {"explain", "chiave_sconosiuta"});
  EXPECT_EQ(e.stato, 2);
  EXPECT_TRUE(contiene(e.errori, "forse \"chiave_sconosciuta\"")) << e.errori;
}

}  // namespace
