// `scenario timetable` in one process over the in-memory platform: the table
// and the JSON of a pair of texts and of a scenario folder, the warning of a
// timetable no train can keep at the later station's time values (in the
// JSON as in the GNU line of `build`), the train's values from the options,
// the notes of values out of range, a build error, and bad use.
#include "tabella_orario.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "driver/stati_uscita.h"
#include "nuovo.h"
#include "sources/cartella_scenario.h"
#include "support/file_system_fake.h"

namespace {

using json = nlohmann::json;

std::string righe(std::initializer_list<const char*> testo) {
  std::string s;
  for (const char* r : testo) s += std::string(r) + "\r\n";
  return s;
}

const std::string linea = righe({"[generale]", "lunghezza percorso, 8000", "[fine]"});
// Stops at 100 m and 5100 m, 80 km/h: 3:45 at the line's speed, 1:00 in the
// timetable; then 2 km to 7100 m in 5 minutes, time enough.
const std::string treno = righe({"[generale]", "numero vetture, 4", "percentuale massa frenata, 100", "velocita, 0, 80",
                                 "aderenza, 0, 100",
                                 "stazione,     0, 12, 400, 0, 0, 0, 1,1,0, 4,1,1, 1,  8, 0, 0, PRIMA",
                                 "stazione,  5000, 12, 400, 0, 0, 0, 1,1,0, 4,1,1, 1,  8, 1, 0, SECONDA",
                                 "stazione,  7000, 12, 400, 0, 0, 0, 1,1,0, 4,1,1, 1,  8, 6, 0, TERZA", "[fine]"});

struct orario_in_memoria : testing::Test {
  sistema_finto sistema;
  richiesta_orario q;
  std::ostringstream uscita, errori;

  void SetUp() override {
    sistema.file["Prova_linea.txt"] = linea;
    sistema.file["Prova_1-.txt"] = treno;
    q.build.nome = "Prova";
    q.build.numero = "1";
  }
  int esegui() { return comando_timetable(sistema, q, false, uscita, errori); }
};

TEST_F(orario_in_memoria, la_tabella_il_json_e_l_avviso_al_suo_posto) {
  EXPECT_EQ(esegui(), uscita_riuscita);
  const std::string avviso =
      "Prova_1-.txt:7:54: attenzione: da PRIMA a SECONDA, 5000 m: previsti 1:00, ne servono almeno 3:45 alle velocità "
      "della linea, senza accelerare né frenare [orario_impossibile]\n"
      "Prova_1-.txt:6:54: nota: l'orario di PRIMA, la stazione prima: 8:00:00\n";
  EXPECT_EQ(errori.str(), avviso);
  const std::string t = uscita.str();
  EXPECT_TRUE(t.starts_with("Prova, treno 1: l'orario e la corsa più veloce\n")) << t;
  for (const char* parte : {"  vetture         4          --cars (dallo scenario)\n",
                            "  massa frenata   100 %      --braked-mass (dallo scenario)\n",
                            "  lunghezza       125,6 m    --loco-length 20 m, più --car-length 26,4 m a vettura\n",
                            "  sosta minima    20 s       --dwell, a ogni fermata ma non alla prima\n",
                            "PRIMA           0 m    100 m  8:00:00   -           -                 -  partenza\n",
                            "SECONDA      5000 m   5100 m  8:01:00   8:03:45     8:04:23       -3:23  impossibile\n",
                            "TERZA        7000 m   7100 m  8:06:00   8:02:30     8:03:28       +2:32  ok\n"})
    EXPECT_NE(t.find(parte), std::string::npos) << parte << "\n" << t;
  // Nothing written anywhere.
  EXPECT_EQ(sistema.file.size(), 2u);

  // The same as JSON: the build's object and the timetable.
  q.json = true;
  uscita.str("");
  errori.str("");
  EXPECT_EQ(esegui(), uscita_riuscita);
  const json j = json::parse(uscita.str());
  ASSERT_EQ(j["diagnostics"].size(), 1u);
  const json& d = j["diagnostics"][0];
  EXPECT_EQ(d["code"], "orario_impossibile");
  EXPECT_EQ(d["file"], "Prova_1-.txt");
  EXPECT_EQ(d["line"], 7);
  EXPECT_EQ(d["column"], 54);
  EXPECT_EQ(d["end_column"], 61);
  EXPECT_EQ(d["related"][0]["line"], 6);
  EXPECT_EQ(j["status"], 0);
  const json& o = j["timetable"];
  EXPECT_EQ(o["model"]["cars"], 4);
  EXPECT_EQ(o["model"]["cars_from"], "scenario");
  EXPECT_DOUBLE_EQ(o["model"]["braking"].get<double>(), 0.6);
  ASSERT_EQ(o["stops"].size(), 3u);
  EXPECT_EQ(o["stops"][0]["verdict"], "departure");
  EXPECT_EQ(o["stops"][0]["interval"], nullptr);
  EXPECT_EQ(o["stops"][1]["verdict"], "impossible");
  EXPECT_EQ(o["stops"][1]["metre"], 5100);
  EXPECT_EQ(o["stops"][1]["interval"], 60);
  EXPECT_NEAR(o["stops"][1]["line_time"].get<double>(), 225, 0.01);
  EXPECT_EQ(o["stops"][2]["verdict"], "ok");
  EXPECT_EQ(o["stops"][2]["dwell"], 20);
  EXPECT_EQ(o["stops"][2]["slack"], o["stops"][2]["interval"].get<int>() -
                                        static_cast<int>(std::ceil(o["stops"][2]["needed"].get<double>() - 1e-6)));

  // --werror: the warning makes it 1, as for build.
  q.build.avvisi_come_errori = true;
  EXPECT_EQ(esegui(), uscita_errore);
}

TEST_F(orario_in_memoria, le_opzioni_cambiano_il_treno_e_i_valori_fuori_misura_sono_note) {
  q.build.convoglio.vetture = 0;
  q.build.convoglio.massa_frenata = 1000;
  q.build.convoglio.sosta = 200;
  EXPECT_EQ(esegui(), uscita_riuscita);
  const std::string t = uscita.str();
  for (const char* parte : {"  vetture         0          --cars\n", "  massa frenata   250 %      --braked-mass, data 1000 %\n",
                            "  lunghezza       20 m ", "note:\n  - nessuna vettura: la corsa conta la sola locomotiva\n",
                            "  - massa frenata 1000 %: nessun treno frena così",
                            // 200 s of dwell at SECONDA: the 5 minutes to TERZA are too few, but the
                            // braking taken at 250 % makes that not sure.
                            "stretto?\n", "  - TERZA: la corsa usa valori diversi dai dati, e può essere più lenta del vero"})
    EXPECT_NE(t.find(parte), std::string::npos) << parte << "\n" << t;
  // Only the sure verdict is a warning.
  EXPECT_EQ(errori.str().find("[orario_stretto]"), std::string::npos) << errori.str();
}

TEST_F(orario_in_memoria, una_cartella_un_errore_e_l_uso_errato) {
  // The starter folder: its timetable is kept, no warning.
  const std::array<std::string, 7> file = file_cartella(scenario_iniziale());
  for (size_t i = 0; i < file.size(); ++i) sistema.file["mio/" + std::string(file_cartella_scenario[i])] = file[i];
  sistema.cartelle = {"mio"};
  richiesta_orario c;
  c.build.cartella = "mio";
  EXPECT_EQ(comando_timetable(sistema, c, false, uscita, errori), uscita_riuscita);
  EXPECT_EQ(errori.str(), "");
  EXPECT_NE(uscita.str().find("PIEVE ALTA"), std::string::npos) << uscita.str();
  EXPECT_EQ(uscita.str().find("stretto"), std::string::npos) << uscita.str();

  // A build error: the report, no timetable.
  uscita.str("");
  errori.str("");
  sistema.file["Prova_1-.txt"] = treno + "segnale, 90000, 2, 3, 1, 0, 0, 0, 0, 0, 0, 230\r\n";
  EXPECT_EQ(esegui(), uscita_errore);
  EXPECT_EQ(uscita.str(), "");
  EXPECT_NE(errori.str().find("orario non controllato: la costruzione ha un errore\n"), std::string::npos)
      << errori.str();

  // Neither a folder nor the names (the command line refuses both at once).
  richiesta_orario u;
  errori.str("");
  uscita.str("");
  EXPECT_EQ(comando_timetable(sistema, u, false, uscita, errori), uscita_uso_errato);
  EXPECT_NE(errori.str().find("--name"), std::string::npos) << errori.str();
  EXPECT_EQ(uscita.str(), "");
}

}  // namespace
