/*
 * Decides, from a file's name and its folder alone, whether the file belongs to a scenario folder
 * or to a loose NAME_linea.txt and NAME_NUMBER-.txt pair, and builds the scenario_lsp that
 * describes it. scenario_di tries the folder case first, then a loose train text, then a loose
 * line text. For a line text it looks for the train partner with numero_del_treno, first among the
 * open documents and then in the disk listing. coppia fills in a pair's paths and the key that its
 * builds share.
 */
#include "scenario_lsp.h"

#include <algorithm>

#include "platform/testo_percorso.h"
#include "sources/cartella_scenario.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view fine_linea = "_linea.txt";
constexpr std::string_view fine_treno = "-.txt";

// "NAME_NUMBER-.txt" of a line text "NAME_linea.txt": its number, or none.
std::optional<std::string> numero_del_treno(std::string_view file, std::string_view nome) {
  // Needs "NAME_" in front and "-.txt" at the end: for NAME "roma", "roma_12-.txt" gives "12",
  // while "roma_-.txt" (empty number) and "roma_a_1-.txt" (a "_" in the number) give none.
  if (!file.starts_with(nome) || file.size() <= nome.size() + 1 || file[nome.size()] != '_' ||
      !file.ends_with(fine_treno))
    return std::nullopt;
  std::string_view numero = file.substr(nome.size() + 1);
  numero.remove_suffix(fine_treno.size());
  if (numero.empty() || numero.find('_') != numero.npos) return std::nullopt;
  return std::string(numero);
}

std::optional<scenario_lsp> coppia(const fs::path& cartella, const std::string& nome, const std::string& numero) {
  scenario_lsp s;
  s.nome = nome;
  s.numero = numero;
  s.linea = cartella / percorso_da_testo(nome + std::string(fine_linea));
  // An empty number leaves `treno` empty, so tutti lists only the line text.
  if (!numero.empty()) s.treno = cartella / percorso_da_testo(nome + "_" + numero + std::string(fine_treno));
  // The key names both paths, so the same line text paired with another train number is a separate
  // scenario with its own builds.
  s.chiave = "coppia:" + testo_percorso(s.linea) + "|" + testo_percorso(s.treno);
  return s;
}

}  // namespace

std::vector<fs::path> scenario_lsp::tutti() const {
  // A folder scenario publishes for all seven files; a pair publishes for its one or two texts.
  if (cartella) return {file.begin(), file.end()};
  if (treno.empty()) return {linea};
  return {linea, treno};
}

std::optional<scenario_lsp> scenario_di(const fs::path& p, const std::function<bool(const fs::path&)>& esiste,
                                        const std::vector<fs::path>& aperti, disco_lsp& disco) {
  const fs::path cartella = p.parent_path();
  const std::string nome_file = testo_percorso(p.filename());

  // A scenario folder's file, in a folder that holds one of its texts.
  const auto nella_cartella =
      std::find(file_cartella_scenario.begin(), file_cartella_scenario.end(), nome_file) != file_cartella_scenario.end();
  // The file must bear one of the seven names, and linea.txt or treno.txt must exist by `esiste`
  // (open in the editor or on disk).
  if (nella_cartella && (esiste(cartella / "linea.txt") || esiste(cartella / "treno.txt"))) {
    scenario_lsp s;
    s.cartella = true;
    for (size_t i = 0; i < s.file.size(); ++i) s.file[i] = cartella / percorso_da_testo(file_cartella_scenario[i]);
    s.linea = cartella / "linea.txt";
    s.treno = cartella / "treno.txt";
    s.chiave = "cartella:" + testo_percorso(cartella);
    return s;
  }

  // A loose train text: NAME_NUMBER-.txt, NAME without its last "_".
  if (nome_file.ends_with(fine_treno) && !nome_file.ends_with(fine_linea)) {
    // Drops "-.txt", then splits at the last "_": "a_b_7-.txt" gives name "a_b" and number "7"; no
    // "_", or an empty name or number, gives none.
    const std::string_view radice = std::string_view(nome_file).substr(0, nome_file.size() - fine_treno.size());
    const size_t trattino = radice.rfind('_');
    if (trattino == radice.npos || trattino == 0 || trattino + 1 == radice.size()) return std::nullopt;
    return coppia(cartella, std::string(radice.substr(0, trattino)), std::string(radice.substr(trattino + 1)));
  }

  // A loose line text: its train text open, else the first on disk.
  if (nome_file.ends_with(fine_linea) && nome_file.size() > fine_linea.size()) {
    // The name must be non-empty, so a bare "_linea.txt" is no scenario.
    const std::string nome = nome_file.substr(0, nome_file.size() - fine_linea.size());
    // Open documents in the same folder come first, in the order of `aperti`.
    for (const fs::path& a : aperti)
      if (a.parent_path() == cartella)
        if (auto n = numero_del_treno(testo_percorso(a.filename()), nome)) return coppia(cartella, nome, *n);
    // Then the disk listing, in the order it is returned.
    for (const std::string& f : disco.elenca(cartella))
      if (auto n = numero_del_treno(f, nome)) return coppia(cartella, nome, *n);
    // With no train text found, the pair has the line text only.
    return coppia(cartella, nome, "");
  }
  return std::nullopt;
}
