// The timetable's run and check: the fastest run against closed forms (the
// run that reaches its limit, the triangular run, a gradient, the train's
// length behind a lower limit), the runs that cannot be made (a limit of 0,
// a climb too steep), the train's values out of their range, and the check's
// verdicts on times past midnight, backwards, invalid or too close; then the
// check inside the compile, at the time values of the later station.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "finish/compilazione.h"
#include "orario/controllo.h"
#include "orario/corsa.h"
#include "orario/fermate.h"
#include "orario/tempi.h"
#include "orario/treno.h"
#include "sources/scenario_incorporato.h"
#include "support/file_system_fake.h"

namespace {

// A grid of `celle` cells at `kmh` everywhere, level, full adhesion.
std::vector<cella> griglia(size_t celle, int kmh) {
  std::vector<cella> g(celle);
  for (cella& c : g) {
    c.velocita = static_cast<uint8_t>(kmh / 5);
    c.pendenza = 100;
    c.aderenza = 100;
  }
  return g;
}

fermata ferma_a(int32_t metro, int32_t orario = 0, bool sosta = true) {
  fermata f;
  f.metro = f.posizione = metro;
  f.sosta = sosta;
  f.orario = orario;
  f.nome = "S" + std::to_string(metro);
  return f;
}

// A train of the given acceleration and braking, `lunghezza` metres long.
treno_corsa treno(double a, double b, double lunghezza = 0) {
  treno_corsa t;
  t.parametri.accelerazione = a;
  t.parametri.frenatura_100 = b;
  t.parametri.sosta = 30;
  t.parametri.aderenza = 10;  // never the limit here
  t.frenatura = b;
  t.massa_frenata = t.massa_frenata_data = 100;
  t.lunghezza = lunghezza;
  return t;
}

double tempo_tra(const std::vector<cella>& g, int32_t da, int32_t a, const treno_corsa& t) {
  const corsa c = corsa_piu_veloce(g, {ferma_a(da), ferma_a(a)}, t);
  EXPECT_TRUE(c.tratte[1].tempo) << c.tratte[1].ostacolo;
  return c.tratte[1].tempo.value_or(-1);
}

TEST(corsa, tra_due_fermate_in_piano_come_in_forma_chiusa) {
  struct caso {
    int kmh;
    int32_t metri;
    double a, b;
  };
  for (const caso& k : std::vector<caso>{{80, 5000, 0.5, 0.5},
                                          {120, 12000, 0.4, 0.7},
                                          {30, 800, 1.0, 0.3},
                                          {160, 30000, 0.25, 0.5},
                                          // Triangular: the limit is never reached.
                                          {160, 1000, 0.5, 0.5},
                                          {100, 300, 0.3, 0.8}}) {
    SCOPED_TRACE(std::to_string(k.kmh) + " km/h, " + std::to_string(k.metri) + " m");
    const double v = k.kmh / 3.6;
    const double cima = std::sqrt(2 * k.metri * k.a * k.b / (k.a + k.b));  // the speed of a triangular run
    const double atteso = cima < v ? cima / k.a + cima / k.b : k.metri / v + v / (2 * k.a) + v / (2 * k.b);
    const std::vector<cella> g = griglia(static_cast<size_t>(k.metri / 50 + 200), k.kmh);
    EXPECT_NEAR(tempo_tra(g, 100, 100 + k.metri, treno(k.a, k.b)), atteso, 0.5);
  }
}

TEST(corsa, la_pendenza_toglie_all_accelerazione_e_da_alla_frenatura) {
  // 10 per mille uphill: a - g/100, b + g/100.
  std::vector<cella> g = griglia(300, 80);
  for (cella& c : g) c.pendenza = 110;
  const double a = 0.5 - 0.0981, b = 0.5 + 0.0981, v = 80 / 3.6;
  EXPECT_NEAR(tempo_tra(g, 500, 10500, treno(0.5, 0.5)), 10000 / v + v / (2 * a) + v / (2 * b), 0.5);
  // Downhill the other way round.
  for (cella& c : g) c.pendenza = 90;
  EXPECT_NEAR(tempo_tra(g, 500, 10500, treno(0.5, 0.5)), 10000 / v + v / (2 * b) + v / (2 * a), 0.5);
}

// The time a run takes over the time at its limits: from rest to v at a,
// v/(2a); from v1 up to v2, (v2 - v1)² / (2 a v2); braking the same way.
double in_piu(double da, double a_v, double accelerazione) {
  const double alta = std::max(da, a_v), bassa = std::min(da, a_v);
  return (alta - bassa) * (alta - bassa) / (2 * accelerazione * alta);
}

TEST(corsa, il_limite_piu_alto_conta_solo_quando_tutto_il_treno_e_passato) {
  // 40 km/h up to 2000 m, then 120: the train keeps 40 until its tail has
  // passed 2000 m.
  std::vector<cella> g = griglia(300, 120);
  for (size_t i = 0; i < 40; ++i) g[i].velocita = 8;
  const double v1 = 40 / 3.6, v2 = 120 / 3.6;
  for (double lunghezza : {0.0, 200.0, 700.0}) {
    SCOPED_TRACE(lunghezza);
    const double atteso = (2000 + lunghezza - 100) / v1 + (10100 - 2000 - lunghezza) / v2 + in_piu(0, v1, 1) +
                          in_piu(v1, v2, 1) + in_piu(v2, 0, 1);
    EXPECT_NEAR(tempo_tra(g, 100, 10100, treno(1, 1, lunghezza)), atteso, 0.5);
  }
}

TEST(corsa, un_rallentamento_della_griglia_e_un_limite) {
  // A slowdown at 30 km/h from cell 41 (2000 m) to cell 51 (2500 m).
  std::vector<cella> g = griglia(300, 120);
  g[41].tipo = inizio_rallentamento;
  g[41].dato1 = 30;
  g[51].tipo = fine_rallentamento;
  g[51].dato1 = 30;
  const std::vector<rallentamento_griglia> r = rallentamenti_della_griglia(g);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].da, 2000);
  EXPECT_EQ(r[0].a, 2500);
  const double v1 = 30 / 3.6, v2 = 120 / 3.6;
  const double atteso = 500 / v1 + 9500 / v2 + in_piu(0, v2, 1) + in_piu(v2, v1, 1) + in_piu(v1, v2, 1) +
                        in_piu(v2, 0, 1);
  EXPECT_NEAR(tempo_tra(g, 100, 10100, treno(1, 1)), atteso, 0.5);
}

TEST(corsa, cio_che_non_si_percorre_lo_dice_e_finisce) {
  {
    // A stretch at 0 km/h: the line's time is infinite, the run stops there.
    std::vector<cella> g = griglia(300, 80);
    g[100].velocita = 0;
    const corsa c = corsa_piu_veloce(g, {ferma_a(100), ferma_a(8000), ferma_a(12000)}, treno(0.5, 0.5));
    EXPECT_TRUE(std::isinf(c.tratte[1].tempo_linea));
    EXPECT_FALSE(c.tratte[1].tempo);
    EXPECT_EQ(c.tratte[1].ostacolo, "velocità 0 a 5000 m: la corsa non passa");
    // The stretch after the next stop is run from there.
    EXPECT_TRUE(c.tratte[2].tempo);
  }
  {
    // 60 per mille uphill from 3000 m: 0.5 m/s² cannot climb it.
    std::vector<cella> g = griglia(300, 80);
    for (size_t i = 60; i < 300; ++i) g[i].pendenza = 160;
    const auto inizio = std::chrono::steady_clock::now();
    const corsa c = corsa_piu_veloce(g, {ferma_a(100), ferma_a(8000)}, treno(0.5, 0.5));
    EXPECT_LT(std::chrono::steady_clock::now() - inizio, std::chrono::seconds(1));
    EXPECT_FALSE(c.tratte[1].tempo);
    EXPECT_NE(c.tratte[1].ostacolo.find("il treno si ferma in salita a "), std::string::npos) << c.tratte[1].ostacolo;
    EXPECT_NE(c.tratte[1].ostacolo.find("(pendenza 60 ‰)"), std::string::npos) << c.tratte[1].ostacolo;
    EXPECT_TRUE(std::isfinite(c.tratte[1].tempo_linea));
  }
  {
    // A station outside the grid.
    const corsa c = corsa_piu_veloce(griglia(100, 80), {ferma_a(100), ferma_a(5000)}, treno(0.5, 0.5));
    EXPECT_FALSE(c.tratte[1].tempo);
    ASSERT_EQ(c.note.size(), 1u);
    EXPECT_EQ(c.note[0], "S5000 sta a 5000 m, fuori dalla griglia del percorso (0-5000 m): la corsa non ci arriva");
  }
}

TEST(corsa, una_stazione_senza_fermata_si_passa_in_velocita) {
  const std::vector<cella> g = griglia(600, 100);
  const treno_corsa t = treno(0.5, 0.5);
  const corsa con = corsa_piu_veloce(g, {ferma_a(100), ferma_a(10100, 0, false), ferma_a(20100)}, t);
  const corsa senza = corsa_piu_veloce(g, {ferma_a(100), ferma_a(20100)}, t);
  ASSERT_TRUE(con.tratte[1].tempo && con.tratte[2].tempo && senza.tratte[1].tempo);
  EXPECT_NEAR(*con.tratte[1].tempo + *con.tratte[2].tempo, *senza.tratte[1].tempo, 0.01);
  EXPECT_NEAR(con.velocita[10000], 100 / 3.6, 0.01);
}

TEST(treno, i_valori_fuori_misura_sono_presi_al_bordo_e_detti) {
  struct caso {
    int32_t vetture, massa;
    double lunghezza, frenatura;
    bool ottimista, pessimista;
    std::string nota;
  };
  for (const caso& k : std::vector<caso>{
           {4, 100, 20 + 4 * 26.4, 0.6, false, false, ""},
           {0, 100, 20, 0.6, false, false, "nessuna vettura: la corsa conta la sola locomotiva"},
           {-3, 100, 20, 0.6, true, false, "-3 vetture: la corsa conta la sola locomotiva"},
           {4, 0, 20 + 4 * 26.4, 0.06, true, false,
            "massa frenata 0 %: il treno non frenerebbe; la corsa frena come con il 10 %, e può essere più veloce "
            "del vero"},
           {4, 1000, 20 + 4 * 26.4, 1.5, false, true,
            "massa frenata 1000 %: nessun treno frena così; la corsa frena come con il 250 %, e può essere più "
            "lenta di quanto dicono i dati"},
       }) {
    SCOPED_TRACE(std::to_string(k.vetture) + " vetture, " + std::to_string(k.massa) + " %");
    tabella_testata t{};
    t[voce_treno_e_percorso].terzo = k.vetture;
    t[voce_treno_e_percorso].primo = k.massa;
    const treno_corsa r = risolvi_treno({}, t);
    EXPECT_DOUBLE_EQ(r.lunghezza, k.lunghezza);
    EXPECT_NEAR(r.frenatura, k.frenatura, 1e-12);
    EXPECT_EQ(r.ottimista, k.ottimista);
    EXPECT_EQ(r.pessimista, k.pessimista);
    EXPECT_EQ(r.note.empty() ? "" : r.note[0], k.nota);
  }
  // An option wins over record 84.
  parametri_treno p;
  p.vetture = 2;
  p.massa_frenata = 150;
  tabella_testata t{};
  t[voce_treno_e_percorso].terzo = 9;
  const treno_corsa r = risolvi_treno(p, t);
  EXPECT_DOUBLE_EQ(r.lunghezza, 20 + 2 * 26.4);
  EXPECT_NEAR(r.frenatura, 0.9, 1e-12);
}

TEST(tempi, ore_durate_e_numeri) {
  EXPECT_EQ(testo_ora(48660), "13:31:00");
  EXPECT_EQ(testo_ora(90600), "25:10:00");
  EXPECT_EQ(testo_ora(-300), "-0:05:00");
  EXPECT_EQ(testo_durata(222), "3:42");
  EXPECT_EQ(testo_durata(3723), "1:02:03");
  EXPECT_EQ(numero_testo(0.5), "0,5");
  EXPECT_EQ(numero_testo(26.4), "26,4");
  EXPECT_EQ(numero_testo(100), "100");
}

// --- the check -------------------------------------------------------------

// Stations every `passo` metres on a level 100 km/h line, at these times.
controllo_orario controlla(const std::vector<int32_t>& orari, int32_t passo = 5000,
                           const treno_corsa& t = treno(0.5, 0.5)) {
  std::vector<fermata> f;
  for (size_t k = 0; k < orari.size(); ++k) f.push_back(ferma_a(100 + passo * static_cast<int32_t>(k), orari[k]));
  const std::vector<cella> g = griglia(static_cast<size_t>(passo / 50 * orari.size() + 200), 100);
  return controlla_orario(f, corsa_piu_veloce(g, f, t), t, {});
}

constexpr int32_t ora(int h, int m, int s = 0) { return (h * 60 + m) * 60 + s; }

TEST(controllo, i_verdetti_di_ogni_coppia) {
  // 5 km at 100 km/h: 180 s at the line's speed; the run 180 + 27.8 + 27.8 =
  // 235.6 s, and 30 s of dwell at every stop but the first.
  const controllo_orario c =
      controlla({ora(8, 0), ora(8, 2), ora(8, 6, 20), ora(8, 10, 50), ora(8, 14, 50), ora(8, 14, 40)});
  ASSERT_EQ(c.righe.size(), 6u);
  const std::vector<esito_orario> attesi = {esito_orario::partenza, esito_orario::impossibile, esito_orario::stretto,
                                            esito_orario::ok,       esito_orario::stretto,     esito_orario::all_indietro};
  for (size_t k = 0; k < attesi.size(); ++k) EXPECT_EQ(c.righe[k].esito, attesi[k]) << k;
  EXPECT_NEAR(c.righe[1].tempo_linea, 180, 0.01);
  EXPECT_EQ(c.righe[1].sosta, 0);  // the first station's time is its departure
  EXPECT_EQ(c.righe[2].sosta, 30);
  EXPECT_NEAR(*c.righe[2].necessario, 265.6, 0.5);
  EXPECT_EQ(c.righe[3].intervallo, 270);
}

TEST(controllo, la_mezzanotte_e_l_orario_all_indietro) {
  struct caso {
    int32_t prima, dopo;
    esito_orario esito;
    bool dopo_mezzanotte;
    int64_t intervallo;
  };
  for (const caso& k : std::vector<caso>{
           {ora(23, 50), ora(0, 10), esito_orario::ok, true, 1200},            // 20 minutes past midnight
           {ora(20, 0), ora(7, 59), esito_orario::ok, true, 11 * 3600 + 59 * 60},  // under 12 hours
           {ora(13, 31), ora(12, 0), esito_orario::all_indietro, false, -5460},    // the embedded scenario's last
           {ora(12, 0), ora(0, 0), esito_orario::all_indietro, false, -43200},     // 12 hours exactly: backwards
           {ora(8, 0), ora(8, 0), esito_orario::impossibile, false, 0},
       }) {
    SCOPED_TRACE(testo_ora(k.prima) + " -> " + testo_ora(k.dopo));
    const controllo_orario c = controlla({k.prima, k.dopo});
    EXPECT_EQ(c.righe[1].esito, k.esito);
    EXPECT_EQ(c.righe[1].dopo_mezzanotte, k.dopo_mezzanotte);
    EXPECT_EQ(c.righe[1].intervallo, k.intervallo);
  }
  // Past midnight the clock goes on into the next day.
  const controllo_orario c = controlla({ora(23, 50), ora(23, 58), ora(0, 10)});
  EXPECT_EQ(c.righe[2].continuo, secondi_al_giorno + 600);
}

TEST(controllo, un_orario_non_valido_e_la_coppia_dopo) {
  std::vector<fermata> f = {ferma_a(100, ora(8, 0)), ferma_a(5100, ora(9, 15)), ferma_a(10100, ora(9, 30))};
  std::vector<orario_letto> letti(3);
  letti[0] = {8, 0, 0, {}, {}};
  letti[1] = {8, 75, 0, {}, {}};  // stored as 9:15:00
  letti[2] = {9, 30, 0, {}, {}};
  const std::vector<cella> g = griglia(400, 100);
  const treno_corsa t = treno(0.5, 0.5);
  const controllo_orario c = controlla_orario(f, corsa_piu_veloce(g, f, t), t, letti);
  EXPECT_EQ(c.righe[1].esito, esito_orario::non_valido);
  EXPECT_EQ(c.righe[2].esito, esito_orario::non_calcolabile);
  EXPECT_EQ(c.righe[2].perche, "l'orario della stazione prima non è valido");
  EXPECT_EQ(testo_orario_non_valido(letti[1], f[1].orario),
            "8:75:00 non è un orario: i minuti vanno da 0 a 59; la costruzione salva 9:15:00");
  EXPECT_EQ(testo_orario_non_valido({24, -1, 60, {}, {}}, 86340),
            "24:-1:60 non è un orario: un orario non ha valori negativi; le ore vanno da 0 a 23; i secondi vanno da 0 "
            "a 59; la costruzione salva 23:59:00");
  // From the files alone a time is valid within one day.
  EXPECT_EQ(controlla({ora(8, 0), ora(24, 5)}).righe[1].esito, esito_orario::non_valido);
}

TEST(controllo, un_verdetto_che_poggia_su_un_valore_preso_al_bordo_non_e_certo) {
  // Braked mass 1000 % counted as 250 %: "too tight" is not sure; 0 % counted
  // as 10 %: "in time" is not sure. Neither becomes a warning.
  tabella_testata testata{};
  testata[voce_treno_e_percorso].primo = 1000;
  const treno_corsa lento = risolvi_treno({}, testata);
  const controllo_orario stretto = controlla({ora(8, 0), ora(8, 3)}, 5000, lento);
  EXPECT_EQ(stretto.righe[1].esito, esito_orario::stretto);
  EXPECT_TRUE(stretto.righe[1].incerto);
  testata[voce_treno_e_percorso].primo = 0;
  const treno_corsa veloce = risolvi_treno({}, testata);
  const controllo_orario ok = controlla({ora(8, 0), ora(9, 0)}, 5000, veloce);
  EXPECT_EQ(ok.righe[1].esito, esito_orario::ok);
  EXPECT_TRUE(ok.righe[1].incerto);
  for (const controllo_orario* c : {&stretto, &ok}) {
    controllo_orario con_letti = *c;
    for (riga_orario& r : con_letti.righe) r.letto = orario_letto{};
    EXPECT_TRUE(avvisi_orario(con_letti).empty());
  }
}

TEST(controllo, settantotto_stazioni) {
  std::vector<int32_t> orari;
  for (int k = 0; k < 78; ++k) orari.push_back(ora(6, 0) + k * 300);
  const controllo_orario c = controlla(orari, 5000);
  ASSERT_EQ(c.righe.size(), 78u);
  for (size_t k = 1; k < 78; ++k) EXPECT_EQ(c.righe[k].esito, esito_orario::ok) << k;
}

// --- inside the compile ----------------------------------------------------

std::string testo(const std::vector<std::string>& righe) {
  std::string t;
  for (const std::string& r : righe) t += r + "\r\n";
  return t;
}

sorgenti_build sorgenti(const std::vector<std::string>& linea, const std::vector<std::string>& treno) {
  sorgenti_build s;
  s.nome_scenario = "Prova";
  s.numero_treno = "1";
  s.linea = testo(linea);
  s.treno = testo(treno);
  return s;
}

const std::vector<std::string> linea_8km = {"[generale]", "lunghezza percorso,    8000", "[fine]"};

std::vector<diagnostica> avvisi_di(const compilazione& c) {
  std::vector<diagnostica> a;
  for (const diagnostica& d : c.esito.diagnostiche)
    if (d.livello == gravita::avviso) a.push_back(d);
  return a;
}

TEST(controllo_nella_costruzione, un_minuto_per_cinque_km_a_80_e_impossibile) {
  // Stops at 150 m and 5150 m (their stop cells), 80 km/h: 225 s at the line's
  // speed alone, one minute in the timetable.
  sistema_finto base;
  const compilazione c = compila(
      base, sorgenti(linea_8km, {"[generale]", "numero vetture, 4", "percentuale massa frenata, 100",
                                 "velocita, 0, 80", "aderenza, 0, 100",
                                 "stazione,  0, 12, 400, 0, 0, 0, 1,1,0, 4,1,1, 1,  8, 0, 0, PRIMA",
                                 "stazione,  5000, 12, 400, 0, 0, 0, 1,1,0, 4,1,1, 1,  8, 1,  0, SECONDA", "[fine]"}));
  ASSERT_TRUE(c.esito.riuscito());
  const std::vector<diagnostica> a = avvisi_di(c);
  ASSERT_EQ(a.size(), 1u);
  const diagnostica& d = a[0];
  EXPECT_EQ(d.codice, codice_avviso::orario_impossibile);
  EXPECT_EQ(d.testo,
            "da PRIMA a SECONDA, 5000 m: previsti 1:00, ne servono almeno 3:45 alle velocità della linea, senza "
            "accelerare né frenare");
  // At the later station's three time values, with the earlier's as related.
  EXPECT_EQ(d.dove, (luogo_testo{sorgente_build::treno, {}, 7, 54, 7, 62, {}}));
  EXPECT_EQ(d.citata, "stazione,  5000, 12, 400, 0, 0, 0, 1,1,0, 4,1,1, 1,  8, 1,  0, SECONDA");
  ASSERT_EQ(d.correlati.size(), 1u);
  EXPECT_EQ(d.correlati[0].dove, (luogo_testo{sorgente_build::treno, {}, 6, 51, 6, 58, {}}));
  EXPECT_EQ(d.correlati[0].testo, "l'orario di PRIMA, la stazione prima: 8:00:00");
  ASSERT_TRUE(c.orario);
  EXPECT_EQ(c.orario->righe[1].esito, esito_orario::impossibile);
}

TEST(controllo_nella_costruzione, le_immagini_non_ne_dipendono_e_un_errore_lo_salta) {
  sistema_finto base;
  const std::vector<std::string> treno = {"[generale]", "velocita, 0, 80",
                                          "stazione,  0, 12, 400, 0, 0, 0, 1,1,0, 4,1,1, 1,  8, 0, 0, PRIMA",
                                          "stazione,  5000, 12, 400, 0, 0, 0, 1,1,0, 4,1,1, 1,  8, 1, 0, SECONDA"};
  std::vector<std::string> comodo = treno;
  comodo.back() = "stazione,  5000, 12, 400, 0, 0, 0, 1,1,0, 4,1,1, 1,  9, 0, 0, SECONDA";
  const compilazione stretto = compila(base, sorgenti(linea_8km, treno));
  const compilazione largo = compila(base, sorgenti(linea_8km, comodo));
  EXPECT_EQ(avvisi_di(stretto).size(), 1u);
  EXPECT_TRUE(avvisi_di(largo).empty());
  EXPECT_EQ(stretto.dat, largo.dat);
  // A build error: no check, no timetable warning.
  std::vector<std::string> errato = treno;
  errato.push_back("segnale, 90000, 2, 3, 1, 0, 0, 0, 0, 0, 0, 230");
  const compilazione e = compila(base, sorgenti(linea_8km, errato));
  EXPECT_EQ(e.esito.codice_errore, 15);
  EXPECT_FALSE(e.orario);
  EXPECT_TRUE(avvisi_di(e).empty());
}

TEST(controllo_nella_costruzione, l_ultima_stazione_dello_scenario_incorporato_va_all_indietro) {
  const scenario s = scenario_incorporato();
  sorgenti_build b = sorgenti(s.linea, s.treno);
  b.nome_scenario = s.nome_scenario;
  b.numero_treno = s.numero_treno;
  sistema_finto base;
  const compilazione c = compila(base, b);
  const std::vector<diagnostica> a = avvisi_di(c);
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].codice, codice_avviso::orario_all_indietro);
  EXPECT_EQ(a[0].testo,
            "12:00:00 viene prima di 13:31:00, l'orario di BORVALE P.R., la stazione prima: l'orario va "
            "all'indietro (passando la mezzanotte sarebbero 22:29:00 di viaggio, e una corsa passa la mezzanotte "
            "solo se ne bastano meno di 12 ore)");
  // The first stretch is kept with time to spare.
  ASSERT_TRUE(c.orario);
  EXPECT_EQ(c.orario->righe[1].esito, esito_orario::ok);
}

TEST(controllo_nella_costruzione, una_stazione_alla_fine_della_linea) {
  // The terminus at the route's end, its stop cell past it, where the grid's
  // speeds still run; one whose stop lies in the grid's last three cells,
  // which the speed list never fills: the run cannot reach it.
  sistema_finto base;
  const std::vector<std::string> inizio = {"[generale]", "velocita, 0, 100", "aderenza, 0, 100",
                                           "stazione,  0, 12, 400, 0, 0, 0, 1,1,0, 4,1,1, 1,  8, 0, 0, PRIMA"};
  std::vector<std::string> alla_fine = inizio;
  alla_fine.push_back("stazione,  8000, 12, 400, 0, 0, 0, 1,1,0, 4,1,1, 1,  8, 10, 0, CAPOLINEA");
  const compilazione c = compila(base, sorgenti(linea_8km, alla_fine));
  ASSERT_TRUE(c.esito.riuscito());
  ASSERT_TRUE(c.orario);
  EXPECT_EQ(c.orario->righe[1].esito, esito_orario::ok);

  std::vector<std::string> in_fondo = inizio;
  in_fondo.push_back("stazione,  14200, 12, 1600, 0, 0, 1, 1,1,0, 4,1,1, 1,  9, 0, 0, IN FONDO");
  const compilazione f = compila(base, sorgenti(linea_8km, in_fondo));
  ASSERT_TRUE(f.esito.riuscito());
  ASSERT_TRUE(f.orario);
  EXPECT_EQ(f.orario->righe[1].esito, esito_orario::non_calcolabile);
  EXPECT_EQ(f.orario->righe[1].perche, "velocità 0 a 14900 m: la corsa non passa");
}

}  // namespace
