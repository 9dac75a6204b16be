// The table of each key's values against the reader: a line with exactly
// the table's values reads no more and no fewer; the hover's paragraphs are
// the reference's own words; a value as the build reads and keeps it.
#include "campi_chiavi.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "finish/compilazione.h"
#include "platform/piattaforma_in_memoria.h"
#include "riferimento.h"

namespace {

// A line of each key as authors write it, with its values.
const std::map<std::string, std::vector<std::string>, std::less<>> esempi = {
    {"lunghezza percorso", {"10000"}},
    {"progressiva chilometrica uno", {"0", "12000", "0"}},
    {"progressiva chilometrica due", {"0", "0", "0"}},
    {"progressiva chilometrica tre", {"0", "0", "0"}},
    {"sfondo uno", {"1"}},
    {"sfondo due", {"0"}},
    {"sfondo tre", {"2"}},
    {"ripetizione segnali 4 codici", {"200", "100"}},
    {"ripetizione segnali 9 codici", {"200", "100"}},
    {"pendenza", {"1000", "5"}},
    {"montagna", {"1200", "2000", "12"}},
    {"indicatori_v_max", {"3100", "1", "0", "0", "2", "20", "0", "0", "1"}},
    {"cartello indicatore", {"2100", "Galleria del Lago"}},
    {"numero vetture", {"5"}},
    {"percentuale massa frenata", {"95"}},
    {"velocita", {"500", "100"}},
    {"aderenza", {"2000", "90"}},
    {"orologio", {"8", "30", "0"}},
    {"sabbia", {"1"}},
    {"segnale", {"900", "2", "3", "1", "0", "0", "0", "0", "0", "0", "120"}},
    {"rallentamento", {"3600", "30", "300", "1", "1", "0"}},
    {"abbattimento", {"1800", "270"}},
    {"stazione", {"2600", "12", "300", "0", "0", "0", "1", "1", "0", "2", "1", "1", "0", "8", "34", "30", "LAGO VERDE"}},
};

// Every `curva` key takes the same two values; any other key missing from `esempi` makes `at`
// throw, failing the test.
std::vector<std::string> valori_di(std::string_view chiave) {
  if (chiave.starts_with("curva")) return {"600", "400"};
  return esempi.at(std::string(chiave));
}

// For example `riga("sabbia", {"1"})` is "sabbia, 1\r\n".
std::string riga(std::string_view chiave, const std::vector<std::string>& valori) {
  std::string r(chiave);
  for (const std::string& v : valori) r += ", " + v;
  return r + "\r\n";
}

// The codes of the build's diagnostics when `riga` stands in part `p`.
std::vector<std::string> codici(parte_testo p, const std::string& r) {
  // The smallest scenario: the line under test goes into the line's general section, after
  // `[curve]` for the profile, or into the train's general section.
  std::string linea = "[generale]\r\nlunghezza percorso, 10000\r\n";
  std::string treno = "[generale]\r\n";
  if (p == parte_testo::generale_linea) linea += r;
  linea += "[curve]\r\n";
  if (p == parte_testo::profilo_linea) linea += r;
  linea += "[fine]\r\n";
  if (p == parte_testo::treno) treno += r;
  treno += "[fine]\r\n";
  piattaforma_in_memoria base;
  sorgenti_build s;
  s.nome_scenario = "prova";
  s.numero_treno = "1";
  s.linea = linea;
  s.treno = treno;
  std::vector<std::string> c;
  // The codes of every diagnostic the compile returns, in its order.
  for (const diagnostica& d : compila(base, s).esito.diagnostiche) c.push_back(codice_di(d));
  return c;
}

bool ha(const std::vector<std::string>& c, const std::string& codice) {
  return std::find(c.begin(), c.end(), codice) != c.end();
}

// For each key of each part: the table has as many fields as the example has values, the exact
// line raises no count error, one value fewer raises a missing-values error, and one more raises
// `valori_in_piu`.
TEST(campi_chiavi, ogni_chiave_legge_esattamente_i_valori_della_tabella) {
  for (parte_testo p : {parte_testo::generale_linea, parte_testo::profilo_linea, parte_testo::treno}) {
    for (std::string_view chiave : chiavi_della_parte(p)) {
      SCOPED_TRACE(std::string(chiave));
      const auto chiavi = chiavi_del_campo(chiave, p);
      ASSERT_FALSE(chiavi.empty());
      const std::vector<std::string> valori = valori_di(chiave);
      ASSERT_EQ(campi_delle_chiavi(chiavi).size(), valori.size());

      const std::vector<std::string> esatta = codici(p, riga(chiave, valori));
      // E25 is accepted here alongside the two count codes, for the exact line and for the short
      // one.
      EXPECT_FALSE(ha(esatta, "valori_in_piu") || ha(esatta, "valori_mancanti") || ha(esatta, "E25"))
          << testing::PrintToString(esatta);
      std::vector<std::string> meno = valori;
      meno.pop_back();
      const std::vector<std::string> corta = codici(p, riga(chiave, meno));
      EXPECT_TRUE(ha(corta, "valori_mancanti") || ha(corta, "E25")) << testing::PrintToString(corta);
      std::vector<std::string> piu = valori;
      piu.push_back("7");
      EXPECT_TRUE(ha(codici(p, riga(chiave, piu)), "valori_in_piu"));
    }
  }
}

TEST(campi_chiavi, il_passaggio_di_ogni_chiave_e_un_paragrafo_del_riferimento) {
  // `SORGENTI_MD` names the reference file; it is read as raw bytes so the comparison with the
  // built-in text is exact.
  std::ifstream in(SORGENTI_MD, std::ios::binary);
  std::ostringstream file;
  file << in.rdbuf();
  // The reference built in is the file as it stands.
  EXPECT_EQ(riferimento_md, file.str());
  for (parte_testo p : {parte_testo::generale_linea, parte_testo::profilo_linea, parte_testo::treno}) {
    for (const chiave_sorgente& k : chiavi_sorgente(p)) {
      const std::string t = paragrafo(riferimento_md, k.paragrafo);
      // Each key's paragraph must be longer than 40 characters and appear word for word in the
      // file.
      EXPECT_GT(t.size(), 40u) << k.nome;
      EXPECT_NE(file.str().find(t), std::string::npos) << k.nome;
    }
  }
  EXPECT_EQ(paragrafo(riferimento_md, "### `stazione`").substr(0, 23), "Una fermata dell'orario");
  // A heading not in the reference gives an empty paragraph.
  EXPECT_EQ(paragrafo(riferimento_md, "non c'è"), "");
}

TEST(campi_chiavi, il_valore_come_lo_legge_e_lo_tiene_la_costruzione) {
  const auto campo = [](std::string_view chiave, parte_testo p, size_t i) {
    // Field `i` of the key's table in part `p`.
    return *campi_delle_chiavi(chiavi_del_campo(chiave, p))[i];
  };
  // The worked numbers behind the expected texts: gradient -4 plus 100 is 96; adherence 300 kept
  // in 8 bits is 300 − 256 = 44; speed 32 over 5 is 6; speed 1300 over 5 is 260, which does not
  // fit a byte; 8.5 is read as 8.
  const struct {
    campo_chiave c;
    const char* scritto;
    const char* letto;
  } casi[] = {
      {campo("pendenza", parte_testo::profilo_linea, 1), " -4 ", "-4; nella griglia 96 (pendenza + 100, a 8 bit)"},
      {campo("aderenza", parte_testo::treno, 1), "300", "300; tenuto a 8 bit: 44"},
      {campo("velocita", parte_testo::treno, 1), "32", "32; nella griglia 6 (km/h / 5)"},
      {campo("velocita", parte_testo::treno, 1), "1300", "1300; diviso per 5 non entra in un byte: Errore n. 25 quando la riga seguente scrive le celle"},
      {campo("segnale", parte_testo::treno, 0), "8.5", "8.5 letto come 8"},
      {campo("stazione", parte_testo::treno, 1), "300", "non si legge (il valore 300 è fuori da quelli che il suo campo tiene, da 0 a 255): la costruzione si ferma con "
       "l'Errore n. 25"},
      {campo("orologio", parte_testo::treno, 0), "9O", "non si legge (campo numerico non valido: \"9O\"): la costruzione si ferma con l'Errore n. 25"},
      {campo("stazione", parte_testo::treno, 16), " LAGO VERDE ", "\"LAGO VERDE\""},
  };
  for (const auto& c : casi) EXPECT_EQ(valore_letto(c.c, c.scritto), c.letto) << c.scritto;
  // With an entry number the text names that entry of the `.sim` file; `std::nullopt` gives the
  // entry of the `terzo` line.
  EXPECT_EQ(destinazione_di(campo("stazione", parte_testo::treno, 13), 2),
            "`.sim` voce 2 `orario` = (ore × 60 + minuti) × 60 + secondi");
  EXPECT_EQ(destinazione_di(campo("stazione", parte_testo::treno, 0), std::nullopt), "`.sim` voce della riga `terzo`");
}

}  // namespace
