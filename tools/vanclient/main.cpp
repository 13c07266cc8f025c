// Stand-in for a VAN's send/receive program, used by the demo and the tests.
//
// It is started with an empty command line in its own folder and reads "van-client.ini" there
// (KEY=VALUE lines):
//   OUT_PATH   outbound folder: every "*.xml" in it is "sent"
//   LOG_PATH   folder of the day log "yyyymmdd.log"
//   IN_PATH    inbound folder for customs responses
//   SENT_PATH  where sent documents go (default OUT_PATH/sent)
//   LOG_DATE   yyyymmdd of the log to append to (default: today)
//   MODE       success (default) | fail-send | fail-sign | fail-compress | no-log
//   FAIL_REFS  comma-separated Ref. Nos. that MODE applies to (default: every document)
//   RESPONSE   none (default) | SDCA | SDCR | schema-error: what comes back per sent document
//              (an acceptance carries the document's DeclarationNumber), named with the second it
//              was written and the client's message number (kept in "van-client.seq")
//   DELAY_MS   milliseconds to wait before ending
//   CLOCK_FILE a file holding the milliseconds a test has moved its clock on (a number, rewritten as
//              the clock moves): DELAY_MS then counts that time with the time that passed
//   EXIT_CODE  the exit code
//
// One copy works at a time: it holds an exclusive lock on "van-client.lock" in its folder while it
// works (tests take the same lock to wait for a copy a killed program left running). A document
// whose name the sent folder already holds is kept beside it as "<name>~<n>".
// Per document it appends "hh:mm:ss - Sign file  <name> Success", "hh:mm:ss - Compressed <name>
// Success" and "hh:mm:ss - SendFile <name> Success" (or "Failed" at the failing step, after which
// the document stays in the outbound folder).
#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <cerrno>
#include <cstdio>
#endif

namespace fs = std::filesystem;

namespace {

std::string trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// The milliseconds a test has moved its clock on, as its clock file says (0 when it says nothing).
long long movedOn(const std::string& clockFile)
{
    std::ifstream in(clockFile, std::ios::binary);
    long long ms = 0;
    if (!(in >> ms))
        return 0;
    return ms;
}

// Waits `delay`: on the test's clock when a clock file is named (the time that passed and the time
// the test moved its clock on meanwhile), else the time that passes.
void waitFor(std::chrono::milliseconds delay, const std::string& clockFile)
{
    if (clockFile.empty()) {
        std::this_thread::sleep_for(delay);
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    const long long movedAtStart = movedOn(clockFile);
    for (;;) {
        const auto passed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        if (passed.count() + std::max(movedOn(clockFile) - movedAtStart, 0LL) >= delay.count())
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::map<std::string, std::string> readIni(const fs::path& file)
{
    std::map<std::string, std::string> values;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        line = trim(line);
        const auto eq = line.find('=');
        if (line.empty() || line[0] == '#' || line[0] == ';' || eq == std::string::npos)
            continue;
        values[trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
    }
    return values;
}

std::string stamp(const char* format, std::chrono::system_clock::time_point at = std::chrono::system_clock::now())
{
    const std::time_t now = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char buffer[32];
    std::strftime(buffer, sizeof buffer, format, &local);
    return buffer;
}

// The Ref. No. inside "ebxml_SHORTDCL_<Ref. No.>_<stamp>.xml".
std::string refNoOf(const std::string& name)
{
    const std::string prefix = "ebxml_SHORTDCL_";
    if (name.rfind(prefix, 0) != 0)
        return {};
    const auto end = name.find('_', prefix.size());
    return name.substr(prefix.size(), end == std::string::npos ? std::string::npos : end - prefix.size());
}

bool writeFile(const fs::path& path, const std::string& text)
{
    const fs::path temp = path.string() + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out)
            return false;
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    return !ec;
}

// The text of the first element `name` of a document ("" when there is none).
std::string elementOf(const fs::path& doc, const std::string& name)
{
    std::ifstream in(doc, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string open = "<" + name + ">";
    const auto start = text.find(open);
    if (start == std::string::npos)
        return std::string();
    const auto from = start + open.size();
    const auto end = text.find('<', from);
    return end == std::string::npos ? std::string() : text.substr(from, end - from);
}

// The number of the client's next response, kept in "van-client.seq" in its folder: a response is
// named by the second it is written and this number, so that two answers written in the same
// second (a document sent again at once) never share a name, as a VAN's messages never do.
long nextMessageNumber()
{
    long n = 0;
    {
        std::ifstream in("van-client.seq");
        in >> n;
    }
    ++n;
    std::ofstream out("van-client.seq", std::ios::trunc);
    out << n << "\n";
    return n;
}

void respond(const std::string& kind, const fs::path& inPath, const std::string& refNo, const std::string& decNo)
{
    if (kind.empty() || kind == "none" || inPath.empty())
        return;
    const std::string now = stamp("%Y%m%d%H%M%S");
    // The time stamp to the millisecond, as customs stamps its messages: two answers to a document
    // sent again at once never carry the same one.
    const auto at = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count() % 1000;
    std::string fraction = std::to_string(ms);
    fraction.insert(0, 3 - fraction.size(), '0');
    const std::string iso = stamp("%Y-%m-%dT%H:%M:%S", at) + "." + fraction;
    if (kind == "schema-error") {
        writeFile(inPath / ("SchemaError_" + refNo + "_" + now + ".txt"),
                  "<DocumentDetails>\r\n\t<ReferenceNumber>" + refNo
                      + "</ReferenceNumber>\r\n\t<ErrorDescription>cvc-complex-type.2.4.a: Invalid content"
                        "</ErrorDescription>\r\n</DocumentDetails>\r\n");
        return;
    }
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<CustomsResponse>\r\n\t<DocumentControl>\r\n"
        << "\t\t<ReferenceNumber>" << refNo << "</ReferenceNumber>\r\n"
        << "\t\t<MessageType>" << kind << "</MessageType>\r\n";
    if (kind == "SDCR") {
        xml << "\t\t<ResponseDetail>\r\n\t\t\t<ShortDeclarationReject>\r\n"
            << "\t\t\t\t<Timestamp>" << iso << "</Timestamp>\r\n"
            << "\t\t\t\t<ErrorCode>SD0001</ErrorCode>\r\n"
            << "\t\t\t\t<Message>SHORT DECLARATION REJECTED</Message>\r\n"
            << "\t\t\t</ShortDeclarationReject>\r\n\t\t</ResponseDetail>\r\n";
    } else {
        xml << "\t\t<Timestamp>" << iso << "</Timestamp>\r\n"
            << "\t\t<Message>SHORT DECLARATION ACCEPTED</Message>\r\n";
        if (!decNo.empty())
            xml << "\t\t<DeclarationNumber>" << decNo << "</DeclarationNumber>\r\n";
    }
    xml << "\t</DocumentControl>\r\n</CustomsResponse>\r\n";
    writeFile(inPath
                  / ("ebxml_SHORTDCLRES_" + refNo + "_" + kind + "_VAN_01_" + now + "_"
                     + std::to_string(nextMessageNumber()) + ".xml"),
              xml.str());
}

}  // namespace

// Moves a document into the sent folder under its own name, or as "<name>~<n>" beside an earlier
// one; false when it could not be moved.
bool moveToSent(const fs::path& doc, const fs::path& sentPath)
{
    const fs::path name = doc.filename();
    fs::path target = sentPath / name;
#ifdef __linux__
    // One call per document: the move itself refuses a name that is taken.
    for (int n = 2;; ++n) {
        if (::renameat2(AT_FDCWD, doc.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno != EEXIST)
            break;
        target = sentPath / (name.string() + "~" + std::to_string(n));
    }
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    target = sentPath / name;  // a file system without that kind of move
#endif
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec); ++n)
        target = sentPath / (name.string() + "~" + std::to_string(n));
    fs::rename(doc, target, ec);
    return !ec;
}

int main()
{
#ifndef _WIN32
    const int lockFd = ::open("van-client.lock", O_RDWR | O_CREAT, 0644);
    if (lockFd >= 0)
        ::flock(lockFd, LOCK_EX);
#endif
    auto ini = readIni(fs::current_path() / "van-client.ini");
    const fs::path outPath = ini["OUT_PATH"];
    const fs::path logPath = ini["LOG_PATH"];
    const fs::path inPath = ini["IN_PATH"];
    const fs::path sentPath = ini["SENT_PATH"].empty() ? outPath / "sent" : fs::path(ini["SENT_PATH"]);
    const std::string mode = ini["MODE"].empty() ? "success" : ini["MODE"];
    const std::string logDate = ini["LOG_DATE"].empty() ? stamp("%Y%m%d") : ini["LOG_DATE"];

    std::set<std::string> failRefs;
    {
        std::istringstream refs(ini["FAIL_REFS"]);
        std::string ref;
        while (std::getline(refs, ref, ','))
            if (!trim(ref).empty())
                failRefs.insert(trim(ref));
    }

    std::vector<fs::path> documents;
    std::error_code ec;
    if (!outPath.empty() && fs::is_directory(outPath, ec))
        for (const auto& entry : fs::directory_iterator(outPath, ec))
            if (entry.is_regular_file() && entry.path().extension() == ".xml")
                documents.push_back(entry.path());

    const std::string response = ini["RESPONSE"];
    const bool responds = !response.empty() && response != "none" && !inPath.empty();
    bool sentFolderMade = false;
    std::string log;
    for (const fs::path& doc : documents) {
        const std::string name = doc.filename().string();
        const std::string refNo = refNoOf(name);
        const bool hit = failRefs.empty() || failRefs.count(refNo) > 0;
        const std::string time = stamp("%H:%M:%S");
        const bool failSign = hit && mode == "fail-sign";
        const bool failCompress = hit && mode == "fail-compress";
        const bool failSend = hit && mode == "fail-send";
        log += time + " - Sign file  " + name + (failSign ? " Failed" : " Success") + "\r\n";
        if (failSign)
            continue;
        log += time + " - Compressed " + name + (failCompress ? " Failed" : " Success") + "\r\n";
        if (failCompress)
            continue;
        log += time + " - SendFile " + name + (failSend ? " Failed" : " Success") + "\r\n";
        if (failSend)
            continue;
        // The document is read only for a response that carries its number.
        const std::string decNo = responds ? elementOf(doc, "DeclarationNumber") : std::string();
        if (!sentFolderMade) {
            fs::create_directories(sentPath, ec);
            sentFolderMade = true;
        }
        moveToSent(doc, sentPath);
        respond(response, inPath, refNo, decNo);
    }

    if (mode != "no-log" && !logPath.empty()) {
        fs::create_directories(logPath, ec);
        std::ofstream out(logPath / (logDate + ".log"), std::ios::binary | std::ios::app);
        out << log;
    }
    if (!ini["DELAY_MS"].empty())
        waitFor(std::chrono::milliseconds(std::stol(ini["DELAY_MS"])), ini["CLOCK_FILE"]);
    return ini["EXIT_CODE"].empty() ? 0 : std::stoi(ini["EXIT_CODE"]);
}
