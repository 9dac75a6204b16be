// `scenario pack` in its steps: the folder read, the stubs read, the build in
// memory, the programs written.
#include "impacchetta.h"

#include <vector>

#include "carico/carico.h"
#include "cartella_su_disco.h"
#include "costruzione.h"
#include "driver/scrittura_intera.h"
#include "driver/stati_uscita.h"
#include "model/windows1252.h"
#include "programmi_base.h"
#include "sources/cartella_scenario.h"
#include "platform/testo_percorso.h"

namespace fs = std::filesystem;

namespace {

// One program to write: its platform, its path, and in `base` the stub's bytes, which stay empty
// until every path has been checked and are then filled before the compile.
struct uscita_pack {
  destinazione d;
  fs::path percorso;
  std::string base;  // the stub as linked
};

}  // namespace

// The steps run in this order: the folder read, the program paths checked, the stubs read, the
// compile, then the writing. Nothing is written until all the steps before it have passed, so a
// bad path, a missing stub or a refused build leaves the disk as it was.
int comando_pack(piattaforma& sistema, const richiesta_pack& q, std::ostream& errori) {
  // Prints the line on `errori` and returns the status, so each refusal is a single `return
  // fine(...)`.
  auto fine = [&](int stato, const std::string& riga) {
    errori << riga << '\n';
    return stato;
  };

  lettura_cartella letta = leggi_cartella(sistema, q.cartella, q.codifica);
  // A folder that breaks a rule ends the command with only its message, under the status the
  // reading chose; its warnings are printed only when it is read.
  if (!letta.s) return fine(letta.stato, letta.messaggio);
  for (const std::string& a : letta.avvisi) errori << a << '\n';
  const scenario& s = *letta.s;

  // The programs to write, and the stub of each.
  const std::string nome_programma = s.nome_scenario + "_" + s.numero_treno;
  std::vector<uscita_pack> uscite;
  // With neither --windows nor --linux, both programs are written under default names that join
  // the scenario's two names. For example, "Alfa" and "12" give "Alfa_12.exe" and "Alfa_12", each
  // passed through `sistema.nome_file`.
  const bool entrambi = !q.windows && !q.linux_;
  if (entrambi || q.windows)
    uscite.push_back({destinazione::per_windows, q.windows.value_or(sistema.nome_file(nome_programma + ".exe")), {}});
  if (entrambi || q.linux_)
    uscite.push_back({destinazione::per_linux, q.linux_.value_or(sistema.nome_file(nome_programma)), {}});
  // Each path is refused when it is a folder or when it is the same file as any of the scenario
  // folder's files, before any stub is read.
  for (const uscita_pack& u : uscite) {
    if (sistema.e_cartella(u.percorso))
      return fine(uscita_uso_errato, "il programma " + tra_virgolette(u.percorso) + " sarebbe una cartella");
    for (std::string_view f : file_cartella_scenario) {
      if (sistema.stesso_file(u.percorso, q.cartella / f))
        return fine(uscita_uso_errato,
                    "il programma " + tra_virgolette(u.percorso) + " prenderebbe il posto di un file dello scenario");
    }
  }
  for (uscita_pack& u : uscite) {
    programma_base b = leggi_programma_base(sistema, u.d);
    if (!b.byte) {
      // Asked for both: the other one alone may still be had.
      const char* const solo = u.d == destinazione::per_linux ? "Windows, con --windows FILE.exe"
                                                               : "Linux, con --linux FILE";
      // The hint is added only when both programs were asked for: a missing Linux stub suggests
      // writing the Windows program alone, and the reverse.
      const std::string altro = entrambi ? std::string("; o scrivi solo quello per ") + solo : std::string();
      return fine(uscita_errore_file, b.messaggio + altro);
    }
    u.base = std::move(*b.byte);
  }

  compilazione c;
  const rapporto_build r = compila_cartella(sistema, s, q.cartella, q.avvisi_come_errori, c);
  scrivi_rapporto(r, false, errori);
  // A status other than success or 1, such as bad use or a file error, ends the command here with
  // that status.
  if (r.stato != uscita_riuscita && r.stato != uscita_errore) return r.stato;
  // The build itself failed, so the program would only show the error; --force writes it anyway.
  if (r.stato == uscita_errore && !r.esito.riuscito()) {
    if (!q.forza)
      return fine(uscita_errore,
                  "nessun programma scritto: chi lo avviasse vedrebbe solo l'errore (--force impacchetta comunque)");
    errori << "impacchettato comunque (--force): chi avvia il programma vedrà l'errore\n";
  } else if (r.stato == uscita_errore || (q.avvisi_come_errori && !letta.avvisi.empty())) {
    // Only warnings, taken as errors (--werror): the build counts its own.
    if (const size_t n = letta.avvisi.size(); r.stato != uscita_errore)
      errori << n << (n == 1 ? " avviso, trattato come errore" : " avvisi, trattati come errori") << " (--werror)\n";
    if (!q.forza) return fine(uscita_errore, "nessun programma scritto (--force impacchetta comunque)");
    errori << "impacchettato comunque (--force)\n";
  }

  // The payload is built once and appended to each stub. The first failed write stops the rest,
  // and programs already written stay on disk.
  const std::string carico = carico_con_coda(s);
  for (const uscita_pack& u : uscite) {
    if (auto g = scrivi_per_intero(sistema, u.percorso, u.base + carico, u.d == destinazione::per_linux))
      return fine(uscita_errore_file,
                  "impossibile " + g->azione + " il file " + tra_virgolette(g->percorso) + ": " + g->motivo);
  }
  return uscita_riuscita;
}
