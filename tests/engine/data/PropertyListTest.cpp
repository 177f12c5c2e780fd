/*
 * Pins down how property lists are written and read: the exact text produced, round trips through
 * a file, the status given for missing or damaged input, and the escaping of text. The tests
 * mostly build a Value tree, pass it through serialize or writeFile, and compare what parse or
 * readDictionary gives back. Tests that touch the disk make their own temporary folder, so they
 * share no files and can run in any order. One test uses the system Python as a second reader, and
 * another forks a child with a capped file size to make a write fail.
 */
#include "engine/data/PropertyList.h"

#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/data/Json.h"
#include "tests/engine/data/TempDir.h"

using engine::PropertyList;
using engine::Value;
using Status = engine::PropertyList::Status;

namespace {

// Mixes the awkward cases in one record: text that needs escaping, bytes that are not valid UTF-8,
// empty and blank strings, and both kinds of number. Just the id depends on i, so records 0 and 1
// differ only in "peer0" and "peer1".
Value sampleRecord(int i) {
    Value r;
    r["id"] = "peer" + std::to_string(i);
    r["nickName"] = "\xed\xa0\xbd\xed\xb8\x80 <&\">' \xc3\xa9\xff";  // surrogate form, markup, bad UTF-8
    r["headUrl"] = "http://h/a.png?x=1&y=2";
    r["lac"] = "";
    r["distance"] = "  ";
    r["sex"] = 1;
    r["isWin"] = -1;
    // This is -(2^53 + 1), which a double cannot hold: passing it through floating point would
    // give -9007199254740992.
    r["big"] = int64_t{-9007199254740993};
    r["lat"] = 39.904211;
    // A double without a fraction has to stay a double: read back as an integer, its asDouble()
    // would be 0.0.
    r["whole"] = 2.0;
    r["yes"] = true;
    r["no"] = false;
    r["lines"] = "a\r\nb\tc\rd\n";
    return r;
}

}  // namespace

TEST(PropertyListTest, NestedValuesRoundTripByteForByte) {
    testutil::TempDir dir;
    Value root;
    // Neither container is created first: indexing a null Value by key makes it an object, and
    // append makes the new member an array.
    for (int i = 0; i < 3; ++i) root["record"].append(sampleRecord(i));
    root["empty list"] = Value::array();
    root["empty dict"] = Value::object();
    root["<key & \"quoted\">"] = "v";
    root["nested"].append(Value::Array{1, "two", Value::Array{}});

    ASSERT_TRUE(PropertyList::writeFile(dir.file("gameRecord.plist"), root));
    // Starts at Missing, so the check for Ok passes only if readDictionary sets the status.
    Status st = Status::Missing;
    Value back = PropertyList::readDictionary(dir.file("gameRecord.plist"), &st);
    EXPECT_EQ(st, Status::Ok);
    EXPECT_EQ(back, root);
    EXPECT_EQ(PropertyList::serialize(back), PropertyList::serialize(root));
}

// Members come out in byte order of their keys, not in the order they were set, so "record" is set
// first but written last. Each level adds one tab: the outer dict has none, its keys have one, and
// the keys of the dict inside the array have three.
TEST(PropertyListTest, WritesTheUsualPropertyListLayout) {
    Value root;
    root["record"].append(Value::object());
    root["record"].mutableArray()[0]["id"] = "a<b";
    root["record"].mutableArray()[0]["n"] = 3;
    root["flag"] = true;
    root["r"] = 0.5;
    root["none"] = Value();  // left out
    EXPECT_EQ(PropertyList::serialize(root),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<plist version=\"1.0\">\n"
              "<dict>\n"
              "\t<key>flag</key>\n\t<true/>\n"
              "\t<key>r</key>\n\t<real>0.5</real>\n"
              "\t<key>record</key>\n\t<array>\n"
              "\t\t<dict>\n\t\t\t<key>id</key>\n\t\t\t<string>a&lt;b</string>\n"
              "\t\t\t<key>n</key>\n\t\t\t<integer>3</integer>\n\t\t</dict>\n"
              "\t</array>\n"
              "</dict>\n"
              "</plist>\n");
}

TEST(PropertyListTest, MissingAndDamagedFilesReadEmptyAndAreTold) {
    testutil::TempDir dir;
    Status st = Status::Ok;
    EXPECT_EQ(PropertyList::readDictionary(dir.file("none.plist"), &st), Value::object());
    EXPECT_EQ(st, Status::Missing);
    // A missing parent folder counts as a missing file, not as an unreadable one.
    EXPECT_EQ(PropertyList::readDictionary(dir.file("no/such/dir/x.plist"), &st), Value::object());
    EXPECT_EQ(st, Status::Missing);

    Value root;
    root["record"].append(sampleRecord(1));
    std::string full = PropertyList::serialize(root);
    // Every truncation short of the final line feed is unreadable.
    for (std::size_t n = 0; n + 1 < full.size(); n += 7) {
        // Lengths go up in steps of 7 from 0, so the empty file is tried too. The length that
        // lacks just the final line feed is left out, because that text is still a complete
        // document.
        dir.write("cut.plist", full.substr(0, n));
        EXPECT_EQ(PropertyList::readDictionary(dir.file("cut.plist"), &st), Value::object()) << n;
        EXPECT_EQ(st, Status::Unreadable) << n;
    }
    const std::string damaged[] = {
        "garbage \x00\xff", "<plist><array/></plist>",            // root not a dictionary
        "<plist><dict><key>a</key></dict></plist>",                // key without value
        "<plist><dict><string>x</string></dict></plist>",          // value without key
        "<plist version=\"1.0\"></plist>", std::string(100000, '<'),
    };
    for (const std::string& bytes : damaged) {
        dir.write("bad.plist", bytes);
        EXPECT_EQ(PropertyList::readDictionary(dir.file("bad.plist"), &st), Value::object());
        // Only the first 40 bytes go into the message, since one of the inputs is 100000 bytes
        // long.
        EXPECT_EQ(st, Status::Unreadable) << bytes.substr(0, 40);
    }
    // A reader that recursed once for each open element without a limit could run out of stack
    // here; the test wants a status back instead.
    std::string deep = "<plist>";
    for (int i = 0; i < 100000; ++i) deep += "<array>";
    dir.write("deep.plist", deep);
    PropertyList::readDictionary(dir.file("deep.plist"), &st);
    EXPECT_EQ(st, Status::Unreadable);
    // This one closes every array it opens, so missing end tags cannot be the reason for the
    // refusal: 5000 levels must be too deep by themselves.
    std::string balanced = "<plist><dict><key>a</key>";
    for (int i = 0; i < 5000; ++i) balanced += "<array>";
    for (int i = 0; i < 5000; ++i) balanced += "</array>";
    dir.write("deep.plist", balanced + "</dict></plist>");
    PropertyList::readDictionary(dir.file("deep.plist"), &st);
    EXPECT_EQ(st, Status::Unreadable);

    // Something does exist at this path, so the status must be Unreadable and not Missing.
    ASSERT_EQ(mkdir(dir.file("folder.plist").c_str(), 0700), 0);
    PropertyList::readDictionary(dir.file("folder.plist"), &st);
    EXPECT_EQ(st, Status::Unreadable);
}

TEST(PropertyListTest, ReaderLoadsNoEntitiesAndConvertsNoEncoding) {
    // Puts the body in a document that declares another encoding, an external entity and a nested
    // one. If entities were expanded, &b; would become six times ten letters, 60 in all.
    auto parse = [](const std::string& body) {
        return PropertyList::parse("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                                   "<!DOCTYPE plist [<!ENTITY ext SYSTEM \"file:///etc/passwd\">"
                                   "<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>\n"
                                   "<plist version=\"1.0\"><dict>" + body + "</dict></plist>");
    };
    std::optional<Value> v = parse("<key>e</key><string>&ext;&b;</string>"
                                   "<key>latin</key><string>caf\xe9</string>"
                                   "<key>refs</key><string>&#x41;&#66;&amp;&lt;&gt;&quot;&apos;</string>"
                                   "<key>cdata</key><string><![CDATA[<raw>&]]></string>"
                                   "<key>blob</key><data>AAEC</data>"
                                   "<key>when</key><date>2020-01-01T00:00:00Z</date>"
                                   "<key>n</key><integer> 12 </integer>"
                                   "<key>badn</key><integer>x1</integer>"
                                   "<key>r</key><real>1e3</real>");
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ((*v)["e"].asString(), "&ext;&b;");  // left as text, nothing loaded or expanded
    // The byte E9 stays a single byte despite the declared ISO-8859-1; a conversion to UTF-8 would
    // turn it into C3 A9.
    EXPECT_EQ((*v)["latin"].asString(), "caf\xe9");
    // Character references are resolved in hex (41 is A) and in decimal (66 is B), as are the five
    // names predefined by XML.
    EXPECT_EQ((*v)["refs"].asString(), "AB&<>\"'");
    EXPECT_EQ((*v)["cdata"].asString(), "<raw>&");
    // Elements of these two kinds leave no member behind, yet the keys after them still pair with
    // their own values.
    EXPECT_FALSE(v->hasMember("blob"));
    EXPECT_FALSE(v->hasMember("when"));
    EXPECT_EQ((*v)["n"].asInt(), 12);
    // Text that is not a number neither fails the document nor drops the key; it reads as the
    // integer 0.
    EXPECT_TRUE((*v)["badn"].isInt());
    EXPECT_EQ((*v)["badn"].asInt(), 0);
    EXPECT_EQ((*v)["r"].asDouble(), 1000.0);
}

TEST(PropertyListTest, TextsAreEscapedSoEveryFileIsWellFormedXml) {
    struct Case {
        std::string text;
        std::string written;  // between <string> and </string>
        std::string readBack;
    };
    // A carriage return goes out as &#13; because XML readers turn a raw one into a line feed,
    // which would change the text. Tabs and line feeds are kept raw, and so is the apostrophe,
    // which has no special meaning between tags.
    const std::vector<Case> cases{
        {"\"q\" a>b", "&quot;q&quot; a&gt;b", "\"q\" a>b"},
        {"<&'", "&lt;&amp;'", "<&'"},
        {"a\rb\r\nc", "a&#13;b&#13;\nc", "a\rb\r\nc"},
        {"t\ta\nb", "t\ta\nb", "t\ta\nb"},
        {std::string("\x01x\x08\x0b\x0c\x0e\x1fy\x7f", 10), "xy\x7f", "xy\x7f"},  // left out but DEL
        {"\xed\xa0\xbd\xed\xb8\x80", "\xed\xa0\xbd\xed\xb8\x80", "\xed\xa0\xbd\xed\xb8\x80"},  // surrogate form kept
    };
    for (const Case& c : cases) {
        Value root;
        root["k"] = c.text;
        const std::string xml = PropertyList::serialize(root);
        // Searching with both tags attached makes the whole element text match, not just a part of
        // it.
        EXPECT_NE(xml.find("<string>" + c.written + "</string>"), std::string::npos) << c.written;
        std::optional<Value> back = PropertyList::parse(xml);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ((*back)["k"].asString(), c.readBack);
    }
}

// A conforming XML reader (Python's plistlib) reads what we write back equal.
TEST(PropertyListTest, AConformingReaderReadsTheFileBackEqual) {
    testutil::TempDir dir;
    Value root;
    root["cr"] = "one\rtwo\r\nthree";
    // Just the control bytes are dropped, so the escape sequence loses its first byte and its
    // printable rest, "[0m", stays in the text.
    root["controls"] = std::string("a\x01\x02\x1b[0mb\x1f", 9);
    root["markup"] = "<b>\"x\" & 'y'</b>";
    // Keys pass through the same escaping as texts: the carriage return survives and the control
    // byte is left out.
    root["nick \r\x05"] = "\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80\t";
    root["n"] = 7;
    ASSERT_TRUE(PropertyList::writeFile(dir.file("h.plist"), root));
    // Error output is joined to normal output, so a Python traceback makes the JSON parse fail and
    // shows up in the failure message.
    const std::string cmd = "/usr/bin/python3 -c 'import json, plistlib, sys; "
                            "print(json.dumps(plistlib.load(open(sys.argv[1], \"rb\")), ensure_ascii=False))' " +
                            dir.file("h.plist") + " 2>&1";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        pclose(p);
    }
    Value read;
    ASSERT_TRUE(engine::Json::parse(out, read)) << out;
    // Differs from root in two places only: the control bytes are gone from one text and from one
    // key.
    Value expected;
    expected["cr"] = "one\rtwo\r\nthree";
    expected["controls"] = "a[0mb";
    expected["markup"] = "<b>\"x\" & 'y'</b>";
    expected["nick \r"] = "\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80\t";
    expected["n"] = 7;
    EXPECT_EQ(read, expected) << out;
}

TEST(PropertyListTest, ZeroBytesCutTheText) {
    Value root;
    // The explicit length 5 keeps the zero byte and "cd" in the string; without it the Value would
    // hold just "ab" from the start and the test would prove nothing.
    root["k"] = std::string("ab\0cd", 5);
    std::optional<Value> back = PropertyList::parse(PropertyList::serialize(root));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ((*back)["k"].asString(), "ab");
}

TEST(PropertyListTest, FailedWriteLeavesThePreviousFileIntact) {
    testutil::TempDir dir;
    Value old;
    old["record"].append(sampleRecord(0));
    ASSERT_TRUE(PropertyList::writeFile(dir.file("h.plist"), old));
    std::string before = dir.read("h.plist");

    Value big;
    for (int i = 0; i < 200; ++i) big["record"].append(sampleRecord(i));
    // Resource limits belong to a process, so the cap is set in a child and the test runner keeps
    // its own.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child may write at most 1 KiB per file: the write fails half way.
        signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, writing past the limit returns an error instead of killing the
        // child, so writeFile gets to handle the failure.
        rlimit lim{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &lim);
        // Exit code 0 means that the write failed as wanted. _exit ends the child at once, so it
        // never goes back into the test runner and never deletes the folder that the parent still
        // has to check.
        _exit(PropertyList::writeFile(dir.file("h.plist"), big) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should have failed";
    EXPECT_EQ(dir.read("h.plist"), before);
    // No partly written file may stay behind next to the old one.
    EXPECT_EQ(testutil::filesIn(dir.path()), std::vector<std::string>{"h.plist"});
    EXPECT_EQ(PropertyList::readDictionary(dir.file("h.plist")), old);
}
