// The host library file of the bundled examples, imported and saved: the same bytes as the file
// kept beside the tests, so that a change to how the save writes cannot change what it writes.
#include <gtest/gtest.h>

#include <string>

#include "KxStatus.h"
#include "KxString.h"
#include "OrvexToDM.h"
#include "QuietMessageSink.h"
#include "TqLibDMPI.h"
#include "TqLibraryFile.h"
#include "TestSupport.h"

namespace {

const std::string kExamples = std::string(ORVEX_TEST_DATA) + "/../../examples";
const std::string kSaved = std::string(ORVEX_TEST_DATA) + "/library-file/examples.library.json";

TEST(LibrarySave, TheExamplesSaveToTheBytesKeptForThem) {
  QuietMessageSink sink(QuietMessageSink::Log::Kept);
  TqLibDMPI dmpi;
  for (const char *example : {"74x00", "74x374", "hdr2x20", "lm358"}) {
    SCOPED_TRACE(example);
    KxString container((kExamples + "/" + example).c_str());
    KxString cell(example);
    KxString map;
    KxString library("LIB");
    KxStatus status;
    OrvexToDM importer(&container, &cell, &map, &library, &dmpi, true);
    importer.init(&status);
    importer.read(&status);
    importer.close(&status);
    ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  }
  const std::string path = test_support::scratchDir("library_save", "examples") + "/lib.json";
  KxStatus status;
  TqLibraryFile::save(dmpi, "LIB", path.c_str(), &status);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  const std::string saved = test_support::readFile(path);
  const std::string kept = test_support::readFile(kSaved);
  ASSERT_FALSE(kept.empty()) << kSaved;
  EXPECT_TRUE(saved == kept) << "saved " << saved.size() << " bytes, kept " << kept.size()
                             << "; compare " << path << " with " << kSaved;
}

}  // namespace
