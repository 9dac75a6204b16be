// The command on byte streams as an editor's pipes carry them: framed
// messages in, framed answers out, bad frames and bad JSON answered and
// passed over, and the exit status the protocol gives.
#include "comando_lsp.h"

#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/piattaforma_in_memoria.h"
#include "trasporto_lsp.h"

namespace {

std::string cornice(const std::string& corpo) {
  return "Content-Length: " + std::to_string(corpo.size()) + "\r\n\r\n" + corpo;
}

// Every answer on `out`, parsed.
std::vector<nlohmann::json> risposte(const std::string& out) {
  std::istringstream in(out);
  std::vector<nlohmann::json> r;
  for (messaggio_letto m = leggi_messaggio(in); m.esito == esito_trasporto::messaggio; m = leggi_messaggio(in))
    r.push_back(nlohmann::json::parse(m.corpo));
  return r;
}

TEST(comando_lsp, una_sessione_con_messaggi_sbagliati_finisce_con_stato_0) {
  std::istringstream in(cornice(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}})") +
                        cornice("{non è json") + "Content-Type: x\r\n\r\n" +
                        cornice(R"({"jsonrpc":"2.0","method":"initialized","params":{}})") +
                        cornice(R"({"jsonrpc":"2.0","id":2,"method":"shutdown"})") +
                        cornice(R"({"jsonrpc":"2.0","method":"exit"})") +
                        cornice(R"({"jsonrpc":"2.0","id":3,"method":"shutdown"})"));
  std::ostringstream out;
  piattaforma_in_memoria sistema;
  EXPECT_EQ(servi_lsp(sistema, in, out), 0);
  const std::vector<nlohmann::json> r = risposte(out.str());
  ASSERT_EQ(r.size(), 4u) << out.str();
  EXPECT_EQ(r[0]["id"], 1);
  EXPECT_EQ(r[0]["result"]["capabilities"]["positionEncoding"], "utf-16");
  EXPECT_EQ(r[1]["error"]["code"], -32700);
  EXPECT_EQ(r[2]["error"]["code"], -32700);
  EXPECT_EQ(r[3]["id"], 2);
  EXPECT_TRUE(r[3]["result"].is_null());
}

TEST(comando_lsp, senza_shutdown_ed_exit_lo_stato_e_1) {
  std::istringstream in(cornice(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})"));
  std::ostringstream out;
  piattaforma_in_memoria sistema;
  EXPECT_EQ(servi_lsp(sistema, in, out), 1);
}

}  // namespace
