// The formatting: aligned columns, idempotent, lines it must leave alone;
// and over whole scenarios, the build of the formatted texts writes the
// same bytes as the build of the originals.
#include "formattazione.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "finish/compilazione.h"
#include "platform/piattaforma_in_memoria.h"
#include "support/scenario_massimo.h"

namespace {

TEST(formattazione, allinea_i_valori_di_ogni_sezione) {
  const struct {
    const char* prima;
    const char* dopo;
  } casi[] = {
      // A section's keys in one column; each key's values in columns, numbers to the right.
      {"[generale]\r\nnumero vetture,5\r\npercentuale massa frenata,    95\r\n",
       "[generale]\r\nnumero vetture,            5\r\npercentuale massa frenata, 95\r\n"},
      {"[segnali]\nsegnale,900,2, 3\nsegnale,  12000 ,1,0\n[fine]\n",
       "[segnali]\nsegnale,   900, 2, 3\nsegnale, 12000, 1, 0\n[fine]\n"},
      // Names to the left, blanks inside a field kept, a field of blank-separated numbers kept.
      {"stazione, 0, BORVALE  P.R.\nstazione,100,A\norologio, 8   30 0 \n",
       "stazione,   0, BORVALE  P.R.\nstazione, 100, A\norologio, 8   30 0\n"},
      // A field between quotes, commas inside.
      {"stazione, 1, \"BORVALE, P.F.\"\nstazione,22, X\n", "stazione,  1, \"BORVALE, P.F.\"\nstazione, 22, X\n"},
      // Left as they are: a quote inside a field, text after a closing quote, no comma.
      {"cartello indicatore, 5,  Galleria \"Alta\"\n", "cartello indicatore, 5,  Galleria \"Alta\"\n"},
      {"segnale,  \"9\"x, 1\n", "segnale,  \"9\"x, 1\n"},
      {"  orologio 8 30 0  \r\n", "  orologio 8 30 0  \r\n"},
      // An empty last field: before a line end its blanks may go; at the very end they may not.
      {"pendenza, 5,   \r\n", "pendenza, 5,\r\n"},
      {"pendenza, 5,   ", "pendenza, 5,   "},
      {"pendenza, 5,", "pendenza, 5,"},
      // Line ends kept as they are, CR alone too.
      {"a,1\rb,22\n", "a, 1\rb, 22\n"},
  };
  for (const auto& c : casi) {
    EXPECT_EQ(formatta(c.prima), c.dopo) << c.prima;
    EXPECT_EQ(formatta(c.dopo), c.dopo) << c.dopo;
  }
}

std::string leggi(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The three files' bytes of a build of `linea` and `treno`.
std::vector<std::string> immagini(const std::string& linea, const std::string& treno) {
  piattaforma_in_memoria base;
  sorgenti_build s;
  s.nome_scenario = "prova";
  s.numero_treno = "7";
  s.linea = linea;
  s.treno = treno;
  const compilazione c = compila(base, s);
  std::vector<std::string> i;
  for (std::string_view v : c.immagini()) i.emplace_back(v);
  std::string codici;
  for (const diagnostica& d : c.esito.diagnostiche)
    if (d.livello == gravita::errore) codici += codice_di(d) + " ";
  i.push_back(codici);
  return i;
}

void stessi_byte(const std::string& nome, const std::string& linea, const std::string& treno) {
  SCOPED_TRACE(nome);
  const std::string fl = formatta(linea), ft = formatta(treno);
  EXPECT_NE(fl + ft, linea + treno);
  const std::vector<std::string> prima = immagini(linea, treno), dopo = immagini(fl, ft);
  ASSERT_EQ(prima.size(), dopo.size());
  for (size_t i = 0; i < prima.size(); ++i) EXPECT_TRUE(prima[i] == dopo[i]) << "file " << i;
  EXPECT_EQ(formatta(fl), fl);
  EXPECT_EQ(formatta(ft), ft);
}

TEST(formattazione, la_costruzione_dei_testi_formattati_scrive_gli_stessi_byte) {
  for (const auto& d : std::filesystem::directory_iterator(SCENARI_DIR))
    stessi_byte(d.path().filename().string(), leggi(d.path() / "linea.txt"), leggi(d.path() / "treno.txt"));

  const scenario_generato g = genera_scenario_massimo();
  std::string linea, treno;
  for (const std::string& r : g.righe_linea) linea += r + "\r\n";
  for (const std::string& r : g.righe_treno) treno += r + "\r\n";
  stessi_byte("scenario massimo", linea, treno);
}

}  // namespace
