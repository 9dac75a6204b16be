#include "uri.h"

#include <gtest/gtest.h>

#include "platform/testo_percorso.h"

namespace {

TEST(uri, dal_percorso_e_ritorno) {
  // The name from UTF-8 text, as the tool makes every path: a narrow literal
  // would be read in the Windows code page.
  const std::filesystem::path p =
      std::filesystem::current_path().root_path() / percorso_da_testo("dati/Citt\u00e0 #1/treno.txt");
  const std::string u = uri_da_percorso(p);
  EXPECT_EQ(u.find(' '), std::string::npos);
  EXPECT_NE(u.find("Citt%C3%A0%20%231"), std::string::npos) << u;
  EXPECT_EQ(percorso_da_uri(u), p);
}

TEST(uri, quelli_che_non_sono_file) {
  for (const char* u : {"untitled:Untitled-1", "file://altro/x.txt", "file:///a%2", "file:///a%zz", "http://x/y", "file:///a%00b"})
    EXPECT_FALSE(percorso_da_uri(u)) << u;
  EXPECT_EQ(testo_percorso(percorso_da_uri("file://localhost/a/b%20c.txt")->relative_path()), "a/b c.txt");
  EXPECT_EQ(testo_percorso(percorso_da_uri("FILE:///a/b?x#y")->relative_path()), "a/b");
}

}  // namespace
