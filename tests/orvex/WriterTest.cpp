// The symbol writer on the stand-in symbol library: one library call per operation under its own
// name, failures as messages without stopping, the file it leaves, where properties land, and the
// binding released by a writer's destruction.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "DdpEntryPoints.h"
#include "DdpSimControls.h"
#include "DdpSimTest.h"
#include "KxMessage.h"
#include "KxStatus.h"
#include "KxString.h"
#include "OrvexDatatype.h"
#include "OrvexDdpBinding.h"
#include "OrvexWriter.h"
#include "TestSupport.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <pthread.h>
#endif

namespace {

using Rec = OrvexDatatype;
using nlohmann::json;

// Status injected wherever a call has to fail. The writer prints it in hex without a prefix, as
// "79500181", so kInjected + 1 shows up as "79500182". The neighbour below it, 0x79500180, counts
// as success in InformationStatusIsSuccessAndAddsNoMessage, so this value can't be lowered freely.
const int kInjected = 0x79500181;

// Each test passes a name of its own, so none reads a file that another test wrote.
// WriterWhoseBindingWasReleasedCallsNothingAndFails also relies on the directory having nothing in
// it at the start.
std::string scratchDir(const std::string &name) {
  return test_support::scratchDir("writer", name);
}

// Malformed or empty text makes json::parse throw, so a broken symbol file ends the test there
// instead of giving a null value to compare.
json readJson(const std::string &path) { return json::parse(test_support::readFile(path)); }

// Fields not set here stay zero through the value initialization. The copies are not bounded, so
// name and value must fit their fields together with the terminator.
Rec::MgcDDPPropertyInfo property(const char *name, const char *value) {
  Rec::MgcDDPPropertyInfo record{};
  std::strcpy(record.name, name);
  std::strcpy(record.value, value);
  std::strcpy(record.fontName, "ARIEL");
  record.charHeight = 1.0;
  return record;
}

// Gives the first argument of each message numbered 376, in the order the status holds them.
// Messages with another number or without an argument are left out, so the size of the result can
// be smaller than getMessageCount().
std::vector<std::string> messages376(const KxStatus &status) {
  std::vector<std::string> texts;
  for (int i = 0; i < status.getMessageCount(); ++i) {
    const KxMessage *message = status.getMessage(i);
    if (message->getNumber().equals("376") && message->getArg(0) != nullptr)
      texts.push_back(message->getArg(0)->c_str());
  }
  return texts;
}

class WriterTest : public DdpSimTest {};

// One row of the table below. The call must reach the library function named in entry exactly
// once. The label becomes part of the test name and of the scratch directory, so it must be unique
// and made of letters, digits or underscores.
struct DrawCase {
  const char *label;
  const char *entry;
  std::function<void(OrvexWriter &, KxStatus &)> call;
};

// GoogleTest finds this operator when it prints a parameter; without it a failing case would be
// shown as raw bytes.
std::ostream &operator<<(std::ostream &out, const DrawCase &c) { return out << c.label; }

// WithParamInterface is mixed in, rather than deriving from TestWithParam, because the fixture
// already inherits its test base through DdpSimTest and a second one would clash.
class WriterCalls : public WriterTest, public ::testing::WithParamInterface<DrawCase> {};

// Each operation makes its own call, and a failure of it is reported under the entry point's name
// in the status the writer reports into.
TEST_P(WriterCalls, OperationCallsItsEntryPointAndReportsItsFailure) {
  const DrawCase &c = GetParam();
  const std::string dir = scratchDir(std::string("calls_") + c.label);
  KxStatus status;
  // The writer keeps this pointer: the draw operations take no status and report into this one. It
  // is declared before the writer so that it outlives it.
  OrvexWriter writer(&status);
  ASSERT_TRUE(writer.isDDPInitialized());
  // The set-up gives the later call something to work on: an open symbol, a line that can take
  // symbol properties and a pin that can take pin properties. It has to succeed, or the single
  // message expected below could come from here.
  writer.initSymbolWrite(dir.c_str(), "s", "1[1]", 1.0, &status);
  Rec::MgcDDPLocationT a{0, 0}, b{1, 0};
  Rec::MgcDDPPolylineInfo attrs{1, 0, 0};
  writer.drawLine(a, b, attrs);
  Rec::MgcDDPPinInfo pin{};
  writer.drawPin(pin, property("PIN", "A"));
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();

  // Counted after the set-up, which has already used some of the same entry points. For the "line"
  // case the line above has made a ddp__add_polyline call, so only the difference shows what the
  // operation itself does.
  const int before = sim.calls(c.entry);
  sim.fail(c.entry, kInjected, 1);
  c.call(writer, status);
  EXPECT_EQ(sim.calls(c.entry), before + 1);
  EXPECT_FALSE(status.isSuccess(1));
  const std::vector<std::string> texts = messages376(status);
  ASSERT_EQ(texts.size(), 1u);
  // rfind with position 0 matches only at the start of the text, so this fixes the wording up to "
  // :: " and leaves the library's own explanation after it open.
  EXPECT_EQ(texts[0].rfind(std::string("ERROR Bad status 79500181 from ") + c.entry + " :: ", 0), 0u)
      << texts[0];
}

// The record is static because it is too large to put on the stack lightly, and callers share it.
// Each call sets the count and the first three points again, here (0, 0), (1, 1) and (2, 4), so a
// caller's change to those does not reach the next one.
Rec::MgcDDPPointInfo &threePoints() {
  static Rec::MgcDDPPointInfo points{};
  points.numPoints = 3;
  for (int i = 0; i < 3; ++i) points.points[i] = {double(i), double(i * i)};
  return points;
}

// Several rows share an entry point: a line is written as a polyline, and the three property
// setters all go through ddp__add_property. They differ in the object that receives the property,
// which the file tests further down check.
INSTANTIATE_TEST_SUITE_P(
    EveryOperation, WriterCalls,
    ::testing::Values(
        DrawCase{"arc", "ddp__add_arc",
                 [](OrvexWriter &w, KxStatus &) {
                   w.drawArc(Rec::MgcDDPArcInfo{0, 1, 1, 0, 0, -1, 0, 0}, Rec::MgcDDPPolylineInfo{1, 0, 0});
                 }},
        DrawCase{"line", "ddp__add_polyline",
                 [](OrvexWriter &w, KxStatus &) {
                   w.drawLine(Rec::MgcDDPLocationT{0, 0}, Rec::MgcDDPLocationT{2, 2},
                              Rec::MgcDDPPolylineInfo{1, 0, 0});
                 }},
        DrawCase{"polyline", "ddp__add_polyline",
                 [](OrvexWriter &w, KxStatus &) { w.drawPolyLine(threePoints(), Rec::MgcDDPPolylineInfo{1, 0, 0}); }},
        DrawCase{"polygon", "ddp__add_polygon",
                 [](OrvexWriter &w, KxStatus &) {
                   w.drawPolygon(threePoints(), Rec::MgcDDPPolygonInfo{1, 0, 0, 0, 0});
                 }},
        DrawCase{"rectangle", "ddp__add_rectangle",
                 [](OrvexWriter &w, KxStatus &) {
                   w.drawRectangle(Rec::MgcDDPRectInfo{1, 0, 0, 0, 0, 0, 0, 2, 2});
                 }},
        DrawCase{"text", "ddp__add_text",
                 [](OrvexWriter &w, KxStatus &) {
                   Rec::MgcDDPTextInfo text{};
                   std::strcpy(text.text, "hello");
                   w.drawTextInfo(text);
                 }},
        DrawCase{"circle", "ddp__add_circle",
                 [](OrvexWriter &w, KxStatus &) {
                   w.drawCircle(Rec::MgcDDPCircleInfo{1, 1, 0.5}, Rec::MgcDDPPolygonInfo{1, 0, 0, 0, 0});
                 }},
        DrawCase{"pin", "ddp__add_pin",
                 [](OrvexWriter &w, KxStatus &) {
                   Rec::MgcDDPPinInfo pin{};
                   pin.x = 3;
                   w.drawPin(pin, property("PIN", "B"));
                 }},
        DrawCase{"pinprop", "ddp__add_property",
                 [](OrvexWriter &w, KxStatus &) { w.setPinProp(property("X", "1")); }},
        DrawCase{"sympinprop", "ddp__add_property",
                 [](OrvexWriter &w, KxStatus &) { w.setSymPinProp(property("X", "1")); }},
        DrawCase{"symbolprop", "ddp__add_property",
                 [](OrvexWriter &w, KxStatus &) { w.setSymbolProp(property("X", "1")); }},
        DrawCase{"create", "ddp__create_symbol",
                 [](OrvexWriter &w, KxStatus &s) {
                   // The result is true although the create call fails: the failure shows only in
                   // the status. The same holds for closeSymbolWrite in the next case, so callers
                   // have to look at the status and not at the return value.
                   EXPECT_TRUE(w.initSymbolWrite("nowhere", "t", "", 1.0, &s));
                 }},
        DrawCase{"close", "ddp__close_symbol",
                 [](OrvexWriter &w, KxStatus &s) { EXPECT_TRUE(w.closeSymbolWrite(&s, true)); }}),
    [](const ::testing::TestParamInfo<DrawCase> &param) { return std::string(param.param.label); });

// A dot takes two library calls, set-up and then add. The different injected values show that each
// message carries the status of its own call, and that the messages keep the order of the calls.
TEST_F(WriterTest, FailingDotSetUpStillAddsTheDotAndBothFailuresAreReported) {
  const std::string dir = scratchDir("dot");
  KxStatus status;
  OrvexWriter writer(&status);
  writer.initSymbolWrite(dir.c_str(), "s", "", 1.0, &status);
  sim.fail("ddp__setup_dot", kInjected, 1);
  sim.fail("ddp__add_dot", kInjected + 1, 1);
  writer.drawDot(Rec::MgcDDPLocationT{1, 1}, Rec::MgcDDPDotInfoT{1, 0.25, 0});
  EXPECT_EQ(sim.calls("ddp__setup_dot"), 1);
  EXPECT_EQ(sim.calls("ddp__add_dot"), 1);
  const std::vector<std::string> texts = messages376(status);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0].find("from ddp__setup_dot :: "), std::string::npos);
  EXPECT_NE(texts[1].find("79500182 from ddp__add_dot :: "), std::string::npos);
}

// The injected status is not zero and is one less than kInjected, yet it counts as success, so a
// plain comparison with zero in the writer would break this test. The draw call hands back the
// very status given to the constructor.
TEST_F(WriterTest, InformationStatusIsSuccessAndAddsNoMessage) {
  const std::string dir = scratchDir("info");
  KxStatus status;
  OrvexWriter writer(&status);
  writer.initSymbolWrite(dir.c_str(), "s", "", 1.0, &status);
  sim.fail("ddp__add_rectangle", 0x79500180, 1);
  KxStatus *result = writer.drawRectangle(Rec::MgcDDPRectInfo{1, 0, 0, 0, 0, 0, 0, 1, 1});
  EXPECT_EQ(result, &status);
  EXPECT_TRUE(status.isSuccess(1));
  EXPECT_EQ(status.getMessageCount(), 0);
}

// setOrigin reports into its argument, not into the status the writer was built with. The
// rectangle drawn afterwards shows that the writer has not switched over to originStatus and that
// its own status is still a success.
TEST_F(WriterTest, OriginFailureReachesOnlyTheStatusGivenToIt) {
  const std::string dir = scratchDir("origin");
  KxStatus status;
  KxStatus originStatus;
  OrvexWriter writer(&status);
  writer.initSymbolWrite(dir.c_str(), "s", "", 1.0, &status);
  sim.fail("ddp__set_symbol_origin", kInjected, 1);
  writer.setOrigin(Rec::MgcDDPLocationT{0, 0}, &originStatus);
  EXPECT_FALSE(originStatus.isSuccess(1));
  EXPECT_EQ(messages376(originStatus).size(), 1u);
  Rec::MgcDDPRectInfo rect{1, 0, 0, 0, 0, 0, 0, 1, 1};
  EXPECT_EQ(writer.drawRectangle(rect), &status);
  EXPECT_TRUE(status.isSuccess(1));
}

// The written file: registration, one unit per step, a pin with its properties, an empty
// polyline, and symbol properties on the last line or polyline, not on later shapes.
TEST_F(WriterTest, SymbolFileHoldsWhatWasDrawnAndPropertiesLandOnTheirObjects) {
  const std::string dir = scratchDir("file");
  KxStatus status;
  OrvexWriter writer(&status);
  writer.initSymbolWrite(dir.c_str(), "gate", "2[4]", 1.0, &status);
  writer.setOrigin(Rec::MgcDDPLocationT{0, 0}, &status);
  writer.drawLine(Rec::MgcDDPLocationT{0, 0}, Rec::MgcDDPLocationT{2, 4}, Rec::MgcDDPPolylineInfo{3, 2, 5});
  // A zeroed record has numPoints 0. The polyline without points still becomes an item of the
  // file, and it can still take properties.
  Rec::MgcDDPPointInfo none{};
  writer.drawPolyLine(none, Rec::MgcDDPPolylineInfo{1, 0, 0});
  // Drawn between the polyline and the property on purpose: COMP must go to items[1], the last
  // polyline, and not to items[2], the last shape.
  writer.drawRectangle(Rec::MgcDDPRectInfo{1, 0, 0, 0, 0, 0, 0, 1, 1});
  writer.setSymbolProp(property("COMP", "74X00"));
  // Unlike setSymbolProp, this one puts the property on the symbol itself, even though lines have
  // been drawn. REF is therefore the only entry in the symbol's own list.
  writer.setSymPinProp(property("REF", "U?"));
  Rec::MgcDDPPinInfo pin{};
  pin.x = 4;
  pin.y = 2;
  // drawPin writes its PIN property along with the pin, and the later setPinProp appends to that
  // same pin, which gives the order PIN, PINTYPE checked at the end.
  writer.drawPin(pin, property("PIN", "A"));
  writer.setPinProp(property("PINTYPE", "IN"));
  writer.closeSymbolWrite(&status, false);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();

  const json symbol = readJson(dir + "/gate.sym.json");
  EXPECT_EQ(symbol["registration"]["name"], "2[4]");
  EXPECT_EQ(symbol["registration"]["flag"], 0);
  EXPECT_EQ(symbol["coord"]["units_per_grid"], 1.0);
  ASSERT_EQ(symbol["properties"].size(), 1u);
  EXPECT_EQ(symbol["properties"][0]["name"], "REF");
  const json &items = symbol["items"];
  // Line, polyline, rectangle and pin, in drawing order. Properties are stored inside their owner
  // and add no item.
  ASSERT_EQ(items.size(), 4u);
  const json &line = items[0]["graphics"];
  EXPECT_EQ(line["elements"][0]["points"], json::parse("[[0, 0], [2, 4]]"));
  EXPECT_EQ(line["elements"][0]["width"], 3);
  EXPECT_EQ(line["elements"][0]["style"], 2);
  EXPECT_EQ(line["elements"][0]["color"], 5);
  // value() with a default accepts both an empty list and a missing key. The [] operator on a
  // const json requires the key to exist, so it is used only where properties are expected.
  EXPECT_EQ(line.value("properties", json::array()).size(), 0u);
  const json &empty = items[1]["graphics"];
  EXPECT_EQ(empty["elements"][0].value("points", json::array()).size(), 0u);
  ASSERT_EQ(empty["properties"].size(), 1u);
  EXPECT_EQ(empty["properties"][0]["name"], "COMP");
  EXPECT_EQ(items[2]["graphics"].value("properties", json::array()).size(), 0u);
  const json &pinItem = items[3]["pin"];
  EXPECT_EQ(pinItem["at"], json::parse("[4, 2]"));
  ASSERT_EQ(pinItem["properties"].size(), 2u);
  EXPECT_EQ(pinItem["properties"][0]["value"], "A");
  EXPECT_EQ(pinItem["properties"][1]["name"], "PINTYPE");
}

// A symbol without lines keeps its own properties instead of handing them to the symbol before.
TEST_F(WriterTest, SymbolWithoutLinesTakesItsPropertiesItself) {
  // One writer writes both symbols in turn. The line of the first must be forgotten before the
  // second is filled; otherwise NAME "second" would go to a line of a symbol that is already
  // closed.
  const std::string dir = scratchDir("nolines");
  KxStatus status;
  OrvexWriter writer(&status);
  writer.initSymbolWrite(dir.c_str(), "first", "", 1.0, &status);
  writer.drawLine(Rec::MgcDDPLocationT{0, 0}, Rec::MgcDDPLocationT{1, 0}, Rec::MgcDDPPolylineInfo{1, 0, 0});
  writer.setSymbolProp(property("NAME", "first"));
  writer.closeSymbolWrite(&status, true);
  writer.initSymbolWrite(dir.c_str(), "second", "", 1.0, &status);
  writer.drawRectangle(Rec::MgcDDPRectInfo{1, 0, 0, 0, 0, 0, 0, 1, 1});
  writer.setSymbolProp(property("NAME", "second"));
  writer.closeSymbolWrite(&status, true);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();

  const json first = readJson(dir + "/first.sym.json");
  EXPECT_EQ(first["items"][0]["graphics"]["properties"][0]["value"], "first");
  const json second = readJson(dir + "/second.sym.json");
  ASSERT_EQ(second["properties"].size(), 1u);
  EXPECT_EQ(second["properties"][0]["value"], "second");
}

TEST_F(WriterTest, LongTextsAreCutToTheirFieldWhenTheRecordLacksItsEnd) {
  const std::string dir = scratchDir("unterminated");
  KxStatus status;
  OrvexWriter writer(&status);
  writer.initSymbolWrite(dir.c_str(), "s", "", 1.0, &status);
  Rec::MgcDDPTextInfo text{};
  std::memset(text.text, 'x', sizeof(text.text));  // no terminator anywhere
  writer.drawTextInfo(text);
  writer.closeSymbolWrite(&status, true);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  const json symbol = readJson(dir + "/s.sym.json");
  // Since the field holds no terminator, the length has to come from the field's size: the text is
  // written with TextSize characters, and reading on into what follows would make it longer.
  EXPECT_EQ(symbol["items"][0]["graphics"]["elements"][0]["text"].get<std::string>().size(),
            std::size_t(Rec::TextSize));
}

#if defined(_WIN32)
// Adapts the std::function to the signature CreateThread asks for. The function object belongs to
// the caller of runOnSmallStack and is only borrowed here.
DWORD WINAPI runWork(LPVOID work) {
  (*static_cast<const std::function<void()> *>(work))();
  return 0;
}
#else
// The pthread counterpart of the adapter above. An exception that leaves the work would end the
// whole process, so work must not throw.
void *runWork(void *work) {
  (*static_cast<const std::function<void()> *>(work))();
  return nullptr;
}
#endif

// Runs work on a thread of its own with a stack of about stackBytes (Windows rounds it up to its
// allocation unit of 64 kB); false when no such thread could be made.
bool runOnSmallStack(std::size_t stackBytes, const std::function<void()> &work) {
  // The thread functions take a plain void pointer, so const is cast away here; runWork casts it
  // back to const before the call, and the object is never changed through it.
  void *argument = const_cast<std::function<void()> *>(&work);
#if defined(_WIN32)
  // With this flag stackBytes is the reserved size. Without it the value would only set the memory
  // committed at first, the reservation would stay at the program's default, and the test would
  // run on a large stack.
  HANDLE thread = CreateThread(nullptr, stackBytes, runWork, argument,
                               STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (thread == nullptr) return false;
  // The wait can't be dropped: work and what it captures live in the caller's frame, which must
  // not go away while the thread runs.
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return true;
#else
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  pthread_t thread;
  // The short circuit keeps a thread from being started with the default stack when the size is
  // refused, as happens below the system's minimum. The caller then gets false instead of a test
  // that proves nothing.
  const bool made = pthread_attr_setstacksize(&attributes, stackBytes) == 0 &&
                    pthread_create(&thread, &attributes, runWork, argument) == 0;
  // Destroyed whether or not a thread was made; a thread already started does not depend on it.
  pthread_attr_destroy(&attributes);
  if (made) pthread_join(thread, nullptr);
  return made;
#endif
}

// A host may call the writer on a thread with a small stack: a two-point line is drawn without
// a point record of 64 kB on it.
TEST_F(WriterTest, LinesAndPropertiesAreWrittenOnASmallStack) {
  const std::string dir = scratchDir("small_stack");
  KxStatus status;
  OrvexWriter writer(&status);
  writer.initSymbolWrite(dir.c_str(), "s", "", 1.0, &status);
  bool drawn = false;
  // 48 * 1024 is 49152 bytes, less than one point record, so a record placed on this stack would
  // overflow it. Only drawing and setting the property run there; opening and closing the symbol
  // stay on the test's own thread.
  ASSERT_TRUE(runOnSmallStack(48 * 1024, [&] {
    writer.drawLine(Rec::MgcDDPLocationT{0, 0}, Rec::MgcDDPLocationT{2, 4},
                    Rec::MgcDDPPolylineInfo{1, 0, 0});
    writer.setSymbolProp(property("COMP", "74X00"));
    drawn = true;
  }));
  // Shows that the work ran to its end. Reading the flag needs no lock, since runOnSmallStack
  // returns only after the thread has finished.
  ASSERT_TRUE(drawn);
  writer.closeSymbolWrite(&status, true);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  const json symbol = readJson(dir + "/s.sym.json");
  EXPECT_EQ(symbol["items"][0]["graphics"]["elements"][0]["points"], json::parse("[[0, 0], [2, 4]]"));
  EXPECT_EQ(symbol["items"][0]["graphics"]["properties"][0]["value"], "74X00");
}

TEST_F(WriterTest, DestroyingAWriterReleasesTheLibraryAndTheNextOneBindsAgain) {
  // A base count, so that the check below holds whatever ran before: each of the two writers must
  // add exactly one ddp__initialize call.
  const int initialized = sim.calls("ddp__initialize");
  KxStatus status;
  {
    OrvexWriter writer(&status);
    EXPECT_TRUE(writer.isDDPInitialized());
    EXPECT_TRUE(isMentorDDPLoaded());
    // The std::string on the right makes this a comparison of the texts; two plain char pointers
    // would be compared by address.
    EXPECT_EQ(writer.getClassName()->c_str(), std::string("OrvexWriter"));
  }
  EXPECT_FALSE(isMentorDDPLoaded());
  EXPECT_GE(sim.calls("ddp__terminate"), 1);

  const std::string dir = scratchDir("rebind");
  OrvexWriter again(&status);
  EXPECT_TRUE(again.isDDPInitialized());
  EXPECT_TRUE(isMentorDDPLoaded());
  EXPECT_EQ(sim.calls("ddp__initialize"), initialized + 2);
  // Writing a complete symbol shows that the second binding really works, beyond the flags that
  // say so.
  again.initSymbolWrite(dir.c_str(), "s", "", 1.0, &status);
  again.closeSymbolWrite(&status, true);
  EXPECT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  EXPECT_TRUE(std::filesystem::exists(dir + "/s.sym.json"));
}

// Calls of every entry point since the last reset.
int allCalls(const DdpSimControls &sim) {
  int total = 0;
// The entry point list expands this macro once per function, and only the name is used, turned
// into the string that sim.calls expects. An entry point added to the list is counted without a
// change here.
#define WRITER_TEST_COUNT(use, result, name, params) total += sim.calls(#name);
  ORVEX_DDP_ENTRY_POINTS(WRITER_TEST_COUNT)
#undef WRITER_TEST_COUNT
  return total;
}

// Operations report in two ways: init, close and origin into the status passed to them, the others
// into the writer's own, which they return. The null result tells the loop which of the two to
// check.
struct ReleasedCase {
  const char *label;
  // Runs the operation; returns the status it hands back (null: it hands back none).
  std::function<KxStatus *(OrvexWriter &, KxStatus &)> call;
};

// A writer bound before another writer's destruction released the library for the process: it
// still says it was initialized, but every operation marks the status failed and calls nothing
// (the stand-in stays loaded here, so a call through the released binding would be counted).
TEST_F(WriterTest, WriterWhoseBindingWasReleasedCallsNothingAndFails) {
  const std::string dir = scratchDir("released");
  // A copy of the shared record, captured by reference in the cases below, so they may run only
  // while this test's frame exists.
  Rec::MgcDDPPointInfo points = threePoints();
  const ReleasedCase cases[] = {
      {"init",
       [&](OrvexWriter &w, KxStatus &s) {
         // Still true with the binding released, as with a failing library call; only the status
         // tells.
         EXPECT_TRUE(w.initSymbolWrite(dir.c_str(), "s", "1[1]", 1.0, &s));
         return nullptr;
       }},
      {"close",
       [](OrvexWriter &w, KxStatus &s) {
         EXPECT_TRUE(w.closeSymbolWrite(&s, true));
         return nullptr;
       }},
      {"origin",
       [](OrvexWriter &w, KxStatus &s) {
         w.setOrigin(Rec::MgcDDPLocationT{0, 0}, &s);
         return nullptr;
       }},
      {"arc",
       [](OrvexWriter &w, KxStatus &) {
         return w.drawArc(Rec::MgcDDPArcInfo{0, 1, 1, 0, 0, -1, 0, 0},
                          Rec::MgcDDPPolylineInfo{1, 0, 0});
       }},
      {"line",
       [](OrvexWriter &w, KxStatus &) {
         return w.drawLine(Rec::MgcDDPLocationT{0, 0}, Rec::MgcDDPLocationT{1, 0},
                           Rec::MgcDDPPolylineInfo{1, 0, 0});
       }},
      {"polyline",
       [&](OrvexWriter &w, KxStatus &) {
         return w.drawPolyLine(points, Rec::MgcDDPPolylineInfo{1, 0, 0});
       }},
      {"polygon",
       [&](OrvexWriter &w, KxStatus &) {
         return w.drawPolygon(points, Rec::MgcDDPPolygonInfo{1, 0, 0, 0, 0});
       }},
      {"rectangle",
       [](OrvexWriter &w, KxStatus &) {
         return w.drawRectangle(Rec::MgcDDPRectInfo{1, 0, 0, 0, 0, 0, 0, 1, 1});
       }},
      {"text",
       [](OrvexWriter &w, KxStatus &) {
         Rec::MgcDDPTextInfo text{};
         std::strcpy(text.text, "t");
         return w.drawTextInfo(text);
       }},
      {"dot",
       [](OrvexWriter &w, KxStatus &) {
         return w.drawDot(Rec::MgcDDPLocationT{1, 1}, Rec::MgcDDPDotInfoT{1, 0.25, 0});
       }},
      {"circle",
       [](OrvexWriter &w, KxStatus &) {
         return w.drawCircle(Rec::MgcDDPCircleInfo{1, 1, 0.5},
                             Rec::MgcDDPPolygonInfo{1, 0, 0, 0, 0});
       }},
      {"pin",
       [](OrvexWriter &w, KxStatus &) {
         return w.drawPin(Rec::MgcDDPPinInfo{}, property("PIN", "A"));
       }},
      {"pinprop", [](OrvexWriter &w, KxStatus &) { return w.setPinProp(property("X", "1")); }},
      {"sympinprop",
       [](OrvexWriter &w, KxStatus &) { return w.setSymPinProp(property("X", "1")); }},
      {"symbolprop",
       [](OrvexWriter &w, KxStatus &) { return w.setSymbolProp(property("X", "1")); }},
  };
  // Each case builds a new writer and a new status, because a failure left by one operation would
  // make the check of the next one meaningless.
  for (const ReleasedCase &c : cases) {
    SCOPED_TRACE(c.label);
    KxStatus status;
    OrvexWriter writer(&status);
    ASSERT_TRUE(writer.isDDPInitialized());
    {
      KxStatus other;
      // Created and destroyed at once: its destructor releases the library for the whole process
      // while the outer writer still exists. The assertion after the block makes sure the case
      // starts from that state.
      OrvexWriter releasing(&other);
    }
    ASSERT_FALSE(isMentorDDPLoaded());
    EXPECT_TRUE(writer.isDDPInitialized());
    ASSERT_TRUE(status.isSuccess(1));
    // Building and releasing the two writers has made library calls of its own. Clearing the
    // counts here lets the sum after the operation be compared with zero.
    sim.reset();

    // Separate from status, so that a failure reported into the wrong one of the two is noticed.
    KxStatus given;
    KxStatus *result = c.call(writer, given);
    EXPECT_EQ(allCalls(sim), 0);
    if (result != nullptr) {
      EXPECT_EQ(result, &status);
      EXPECT_FALSE(status.isSuccess(1));
    } else {
      EXPECT_FALSE(given.isSuccess(1));
    }
    // The operation must not quietly load the library again to do its work.
    EXPECT_FALSE(isMentorDDPLoaded());
  }
  // After all cases, the init case included, no symbol file has been created.
  EXPECT_TRUE(std::filesystem::is_empty(dir));
}

}  // namespace
