// SPDX-License-Identifier: Apache-2.0
#include "patients/PatientFileIO.h"

#include "patients/AtomicFile.h"
#include "patients/PatientFileFormat.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Fixture giving each test its own empty folder under the system temp folder, named from the
// process id and the test name, so tests in one run and runs in other processes use different
// folders; the helpers write, read and list files inside it.
class PatientFileIOTest : public testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        m_dir = fs::temp_directory_path() / ("corvane-io-" + std::to_string(::getpid()) + "-" + info->name());
        // remove_all first clears a folder left by an earlier run with the same process id and
        // test name, so each test starts empty and Others sees only what the test itself made.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        std::error_code ec;
        // A test may remove write permission from the folder, and remove_all cannot delete its
        // entries without it, so owner permissions are added back first; the error_code overloads
        // keep TearDown from throwing when cleanup fails.
        fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_dir, ec);
    }

    std::string PathOf(const std::string& name) const { return (m_dir / name).string(); }

    std::string Write(const std::string& name, const std::string& text) const
    {
        // The unnamed stream is flushed and closed at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(PathOf(name), std::ios::binary) << text;
        return PathOf(name);
    }

    static std::string Read(const std::string& path)
    {
        // Binary mode keeps "\r\n" and every other byte unchanged, which the byte-for-byte
        // comparisons below rely on.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Names in the folder other than the ones given.
    std::vector<std::string> Others(const std::vector<std::string>& known) const
    {
        std::vector<std::string> others;
        // Used after saves to show that no temporary file is left beside the target; the order of
        // names follows the directory iterator, which is unspecified, so callers comparing several
        // names sort them first.
        for (const auto& entry : fs::directory_iterator(m_dir)) {
            const std::string name = entry.path().filename().string();
            if (std::find(known.begin(), known.end(), name) == known.end())
                others.push_back(name);
        }
        return others;
    }

    // Ten records with ids Old0 to Old9, the one at index 6 current; tests that expect a refusal
    // check that these values survive unchanged.
    static PatientFile TenPatients()
    {
        std::vector<PatientRecord> records(10);
        for (int i = 0; i < 10; ++i)
            records[static_cast<std::size_t>(i)].id = "Old" + std::to_string(i);
        PatientFile file;
        file.Replace(records);
        file.SetCurrentIndex(6);
        return file;
    }

    fs::path m_dir;
};

// Text of a three-record file: record 0 has id A1 and age 35, record 1 id B2, and record 2 keeps
// its default id, which reads back as "*", and gets a metric height and weight.
std::string ThreePatients()
{
    std::vector<PatientRecord> records(3);
    records[0].id = "A1";
    records[0].age = 35;
    records[1].id = "B2";
    records[2].SetHeightWeightMetric(1.62, 58.4);
    return FormatPatientFile(records);
}

} // namespace

TEST_F(PatientFileIOTest, OpenReplacesTheListAndMakesTheFirstCurrent)
{
    PatientFile file = TenPatients();
    // OpenPatientFile returns an optional message that is empty on success, so ASSERT_FALSE
    // asserts that the open succeeded; the ten records and current index 6 are then replaced by
    // three records with index 0.
    ASSERT_FALSE(OpenPatientFile(file, Write("three.txt", ThreePatients())));
    ASSERT_EQ(file.Count(), 3);
    EXPECT_EQ(file.CurrentIndex(), 0);
    EXPECT_EQ(file.Current().id, "A1");
    EXPECT_EQ(file.Current().age, 35);
    EXPECT_EQ(file.Record(2).id, "*");
}

TEST_F(PatientFileIOTest, RefusedFilesLeaveTheListUntouched)
{
    const std::string good = ThreePatients();
    // good.substr(5) drops the five-byte header "v6\n3\n" so that its records can be reused;
    // cutting the last 20 bytes leaves record 3 short, replacing the character before the final
    // newline with x spoils its last token, and the extra record case holds six records while
    // announcing three.
    const struct {
        const char* name;
        std::string text;
        std::string message; // empty: only check that some message naming a record is given
    } cases[] = {
        {"count 0", "v6\n0\n", "No. of patients specified incorrectly"},
        {"empty file", "", "bad.txt is empty"},
        {"another kind of file", "%PDF-1.7\n",
         "bad.txt is not a Corvane patient file: its first line is not a patient count"},
        {"count 100001", "v6\n100001\n" + good.substr(5), "No. of patients specified incorrectly"},
        {"short record", good.substr(0, good.size() - 20), "Record 3"},
        {"bad token", good.substr(0, good.size() - 2) + "x\n", "Record 3"},
        {"extra record", good + good.substr(5), "bad.txt announces 3 patients"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PatientFile file = TenPatients();
        const auto error = OpenPatientFile(file, Write("bad.txt", c.text));
        ASSERT_TRUE(error.has_value());
        // rfind(message, 0) is 0 only when the error begins with the expected text; the list
        // checks after it show that a refused file replaces nothing, so opening must read the
        // whole file before it changes the list.
        EXPECT_EQ(error->rfind(c.message, 0), 0u) << *error;
        ASSERT_EQ(file.Count(), 10);
        EXPECT_EQ(file.CurrentIndex(), 6);
        EXPECT_EQ(file.Record(9).id, "Old9");
    }
}

TEST_F(PatientFileIOTest, OpenNamesThePathAndReasonWhenTheFileCannotBeRead)
{
    PatientFile file = TenPatients();
    const std::string missing = PathOf("missing.txt");
    const auto error = OpenPatientFile(file, missing);
    ASSERT_TRUE(error.has_value());
    // The message is "Could not open '" plus the path, then the system's text for the error
    // number.
    EXPECT_EQ(*error, "Could not open '" + missing + "': " + std::strerror(ENOENT));
    EXPECT_EQ(file.Count(), 10);

    const auto folder = OpenPatientFile(file, m_dir.string());
    ASSERT_TRUE(folder.has_value());
    // For a folder only the presence of the EISDIR text is checked, not where it stands in the
    // message.
    EXPECT_NE(folder->find(std::strerror(EISDIR)), std::string::npos) << *folder;
}

TEST_F(PatientFileIOTest, SaveThenOpenIsByteIdenticalAndAlwaysWritesV6)
{
    // One record whose fields are separated by single or double spaces under a "v6Beta" header;
    // the saved text must start with "v6" and tab-separated fields whatever the input spacing was.
    const std::string beta = "v6Beta\n1\n"
                             "X 40 12 1 25 2 50 1.6 60 0 0 0 0 -99 0 0 1 0 0 0  9 9  0 0"
                             "  0 0 0 -99 -99 -99 0  0  0 0 0 -99 -99 -99 0  0 0 1 -99 -99 -99 0"
                             "  0 0 0 0 0 0 0 0 0 0\n";
    PatientFile file;
    const auto opened = OpenPatientFile(file, Write("beta.txt", beta));
    ASSERT_FALSE(opened) << *opened;
    const std::string path = PathOf("saved.txt");
    ASSERT_FALSE(SavePatientFile(file, path));
    const std::string saved = Read(path);
    EXPECT_EQ(saved.rfind("v6\n1\nX\t40\t12\t", 0), 0u) << saved;
    PatientFile again;
    ASSERT_FALSE(OpenPatientFile(again, path));
    // Opening the saved file and saving it again over itself gives the same bytes, so the format
    // is stable after one round.
    ASSERT_FALSE(SavePatientFile(again, path));
    EXPECT_EQ(Read(path), saved);
    // Neither save may leave a temporary file beside the two files the test made.
    EXPECT_EQ(Others({"beta.txt", "saved.txt"}), std::vector<std::string>{});
}

TEST_F(PatientFileIOTest, SaveReplacesTheFileKeepingItsPermissions)
{
    const std::string path = Write("kept.txt", "old contents");
    // Mode 0640 is set before the save, and the replaced file must still have it, so the save
    // carries the old file's permission bits over to what it writes.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    PatientFile file;
    ASSERT_FALSE(SavePatientFile(file, path));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits from st_mode.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(Read(path), FormatPatientFile(file));
}

TEST_F(PatientFileIOTest, FailedSaveLeavesTheTargetAndNoTemporaryFile)
{
    const std::string path = Write("target.txt", "precious");
    // Every save failure below begins with this prefix, followed by the reason.
    const std::string expectedPrefix = "Could not save '" + path + "': ";

    // The writer reports a failure half-way.
    auto error = WriteFileAtomically(
        path,
        [](std::ostream& out) {
            out << "partial";
            out.setstate(std::ios::badbit);
        },
        [] { return std::string("the evaluation stopped"); });
    // A writer that sets badbit counts as a failure; the third argument supplies the reason used
    // in the message, and the target keeps its old contents with no temporary file left.
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, expectedPrefix + "the evaluation stopped");
    EXPECT_EQ(Read(path), "precious");
    EXPECT_EQ(Others({"target.txt"}), std::vector<std::string>{});

    // The writer throws.
    error = WriteFileAtomically(path, [](std::ostream& out) {
        out << "partial";
        throw std::runtime_error("out of memory");
    });
    // An exception thrown by the writer is caught and its text becomes the reason; the partial
    // output is discarded as in the badbit case.
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, expectedPrefix + "out of memory");
    EXPECT_EQ(Read(path), "precious");
    EXPECT_EQ(Others({"target.txt"}), std::vector<std::string>{});

    // The folder does not exist.
    const std::string nowhere = PathOf("no-such-folder/file.txt");
    // Saving into a folder that does not exist reports the ENOENT text.
    error = SavePatientFile(PatientFile{}, nowhere);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, "Could not save '" + nowhere + "': " + std::strerror(ENOENT));

    // The target is a folder.
    error = SavePatientFile(PatientFile{}, m_dir.string());
    ASSERT_TRUE(error.has_value());
    // For a folder as target only the presence of the EISDIR text is checked.
    EXPECT_NE(error->find(std::strerror(EISDIR)), std::string::npos) << *error;
}

namespace {

// User and group id given to the child process, the folder and the file when the tests run as the
// superuser, so that ordinary permission checks apply to the save.
constexpr uid_t kNobody = 65534;

// The message of a save, "" when it succeeded. Folder permissions do not bind the superuser, so
// as root the save runs in a child process as the user nobody, who owns the folder and the file
// as the user running the tests would.
std::string SaveAsAnOrdinaryUser(const std::string& path)
{
    // The save's message, or an empty string when it succeeded, whichever process runs it.
    const auto save = [&path] {
        const auto error = SavePatientFile(PatientFile{}, path);
        return error ? *error : std::string();
    };
    if (::geteuid() != 0)
        return save();
    // The child's memory is separate from the parent's, so its message comes back through this
    // pipe.
    int out[2];
    if (::pipe(out) != 0)
        return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        // setgid must come before setuid, because once setuid drops the superuser the process can
        // no longer change its group; exit status 2 marks this step failing and 3 a short write to
        // the pipe.
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(2);
        const std::string message = save();
        const bool written = ::write(out[1], message.data(), message.size()) == static_cast<ssize_t>(message.size());
        ::_exit(written ? 0 : 3);
    }
    ::close(out[1]);
    std::string message;
    char buffer[512];
    // The parent closed its own write end first, so read returns 0 once the child exits and closes
    // its end; with the write end still open in the parent this loop would block.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Death by signal or a non-zero exit becomes a message naming the raw wait status, which can
    // never equal the expected save message.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child process as nobody failed with status " + std::to_string(status);
    return message;
}

} // namespace

TEST_F(PatientFileIOTest, SaveIntoAReadOnlyFolderFailsAndKeepsTheTarget)
{
    const std::string path = Write("target.txt", "precious");
    // As the superuser, the folder and the file are given to kNobody so that the child saving as
    // kNobody owns them, as the ordinary user running the tests would.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(m_dir.c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
    }
    // Write permission is removed for everyone; the target itself stays writable, yet the save
    // must fail with the EACCES text and leave "precious", so it must not fall back to writing the
    // target in place.
    fs::permissions(m_dir, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_EQ(SaveAsAnOrdinaryUser(path), "Could not save '" + path + "': " + std::strerror(EACCES));
    EXPECT_EQ(Read(path), "precious");
}

TEST_F(PatientFileIOTest, SaveThroughASymbolicLinkReplacesTheLinkedFile)
{
    const std::string real = Write("real.txt", "old");
    const std::string link = PathOf("link.txt");
    fs::create_symlink(real, link);
    ASSERT_FALSE(SavePatientFile(PatientFile{}, link));
    // The link stays a link while the file it points to receives the new text.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(real), FormatPatientFile(PatientFile{}));

    // A relative link to a file that does not exist yet, through a second link.
    fs::create_directory(PathOf("sub"));
    // dangling.txt points, relative to its own folder, to sub/new.txt, which does not exist yet,
    // and chain.txt points to dangling.txt; the save must follow both links and create
    // sub/new.txt, leaving both links in place.
    fs::create_symlink("sub/new.txt", PathOf("dangling.txt"));
    fs::create_symlink("dangling.txt", PathOf("chain.txt"));
    ASSERT_FALSE(SavePatientFile(PatientFile{}, PathOf("chain.txt")));
    EXPECT_TRUE(fs::is_symlink(PathOf("chain.txt")));
    EXPECT_TRUE(fs::is_symlink(PathOf("dangling.txt")));
    EXPECT_EQ(Read(PathOf("sub/new.txt")), FormatPatientFile(PatientFile{}));
}

namespace {

// A character device like /dev/null or /dev/full made in the test's folder (never the system's
// own, which a faulty save would replace); false where device nodes cannot be made.
bool MakeDevice(const std::string& path, unsigned minor)
{
    // mknod of a character device usually needs privilege, so an unprivileged run gets false here
    // and the callers skip the device cases.
    return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0;
}

// Binding a Unix stream socket creates a socket file at the path, which stays after the descriptor
// is closed; a path that does not fit in sun_path with its terminating null gives false.
bool MakeSocket(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd < 0 || path.size() >= sizeof address.sun_path)
        return false;
    std::strcpy(address.sun_path, path.c_str());
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

std::string KindOf(const std::string& path)
{
    struct stat info {};
    // lstat, unlike stat, reports a symbolic link itself rather than what it points to, and a
    // failed lstat reads as "missing".
    if (::lstat(path.c_str(), &info) != 0)
        return "missing";
    if (S_ISLNK(info.st_mode))
        return "link";
    if (S_ISCHR(info.st_mode))
        return "character device";
    if (S_ISFIFO(info.st_mode))
        return "fifo";
    if (S_ISSOCK(info.st_mode))
        return "socket";
    if (S_ISDIR(info.st_mode))
        return "folder";
    return S_ISREG(info.st_mode) ? "file" : "other";
}

} // namespace

TEST_F(PatientFileIOTest, SaveWritesIntoDevicesAndPipesAndReplacesNoSpecialFile)
{
    // A minimal one-record text, the same for every case.
    const std::string text = "v6\n1\n*\t0\n";
    const std::string null = PathOf("null"), full = PathOf("full"), fifo = PathOf("fifo"), socket = PathOf("socket");
    // Both devices must be made for either to be used; each case that needs them is skipped
    // otherwise.
    const bool devices = MakeDevice(null, 3) && MakeDevice(full, 7);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_TRUE(MakeSocket(socket));
    fs::create_symlink(null, PathOf("link-to-null"));
    fs::create_symlink(fifo, PathOf("link-to-fifo"));
    fs::create_directory(PathOf("folder"));

    const struct {
        const char* target;
        bool needsDevices;
        // Otherwise the message must begin with the save prefix followed by this reason.
        std::string error; // empty: the save succeeds
        const char* kindAfter;
    } cases[] = {
        {"null", true, "", "character device"},
        {"link-to-null", true, "", "link"},
        {"full", true, std::strerror(ENOSPC), "character device"},
        {"fifo", false, "", "fifo"},
        {"link-to-fifo", false, "", "link"},
        {"socket", false, "it is not a regular file", "socket"},
        {"folder", false, std::strerror(EISDIR), "folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        if (c.needsDevices && !devices)
            continue;
        const std::string path = PathOf(c.target);
        // canonical resolves links, so link-to-fifo also gets a reader thread; opening a fifo for
        // writing blocks until a reader opens it, so the reader starts before the save.
        const bool fifo = KindOf(fs::canonical(path).string()) == "fifo";
        std::string received;
        std::thread reader;
        if (fifo)
            reader = std::thread([&] { received = Read(path); });
        const auto error = WriteFileAtomically(path, [&](std::ostream& out) { out << text; });
        if (reader.joinable())
            reader.join();
        if (c.error.empty()) {
            EXPECT_FALSE(error) << *error;
        } else {
            ASSERT_TRUE(error);
            // The full device accepts the open but fails each write with ENOSPC, which must end up
            // as the reason.
            EXPECT_EQ(error->rfind("Could not save '" + path + "': " + c.error, 0), 0u) << *error;
        }
        // kindAfter shows that no device, fifo, socket, folder or link was replaced by a regular
        // file.
        EXPECT_EQ(KindOf(path), c.kindAfter);
        if (fifo) {
            EXPECT_EQ(received, text);
        }
    }
    // After all cases the links still lead to a fifo and, where devices were made, to a character
    // device.
    EXPECT_EQ(KindOf(fs::canonical(PathOf("link-to-fifo")).string()), "fifo");
    if (devices) {
        EXPECT_EQ(KindOf(fs::canonical(PathOf("link-to-null")).string()), "character device");
    }
    // Writing into special files must not leave temporary files beside them.
    EXPECT_EQ(Others({"null", "full", "fifo", "socket", "link-to-null", "link-to-fifo", "folder"}),
              std::vector<std::string>{});
}

// Only the superuser can give the file to kNobody; saving in place must then keep the owner, group
// and mode 0640, and the reopened and resaved text must equal ThreePatients exactly.
TEST_F(PatientFileIOTest, SaveInPlaceKeepsOwnerGroupAndMode)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give a file to another user";
    const std::string path = Write("theirs.txt", ThreePatients());
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    PatientFile file;
    ASSERT_FALSE(OpenPatientFile(file, path));
    ASSERT_FALSE(SavePatientFile(file, path));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(Read(path), ThreePatients());
}

TEST_F(PatientFileIOTest, KilledSaveLeavesTheTargetAndNoTemporaryFile)
{
    const std::string path = Write("target.txt", "precious");
    // Each of three children starts a save, writes and flushes a mebibyte (1 << 20 bytes) and
    // kills itself with SIGKILL before the writer returns, so none of the save's own cleanup runs.
    for (int round = 0; round < 3; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            WriteFileAtomically(path, [](std::ostream& out) {
                out << std::string(1 << 20, 'x');
                out.flush();
                ::raise(SIGKILL);
            });
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // WIFSIGNALED shows the child died from the signal instead of reaching _exit(0).
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    EXPECT_EQ(Read(path), "precious");
    // Where the system has no unnamed files, the next save removes what the killed ones left.
    ASSERT_FALSE(WriteFileAtomically(path, [](std::ostream& out) { out << "new"; }));
    EXPECT_EQ(Read(path), "new");
    // After the next successful save nothing but the target remains in the folder.
    EXPECT_EQ(Others({"target.txt"}), std::vector<std::string>{});
}

TEST_F(PatientFileIOTest, SaveRemovesStaleTemporariesOfItsTargetOnly)
{
    // Temporaries are named "." plus the target name plus ".tmp-" plus a suffix: the six-character
    // Ab12Cd of this target must be removed, while the locked one, the other target's and the
    // seven-character toolong one must stay.
    const std::string path = Write("target.txt", "old");
    Write(".target.txt.tmp-Ab12Cd", "left by a killed save");
    Write(".target.txt.tmp-InUse1", "being written");
    Write(".other.txt.tmp-Ab12Cd", "another target's");
    Write(".target.txt.tmp-toolong", "not one of ours");
    // The exclusive flock taken here marks this temporary as in use during the save; closing the
    // descriptor afterwards releases it.
    const int inUse = ::open(PathOf(".target.txt.tmp-InUse1").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(inUse, 0);
    ASSERT_EQ(::flock(inUse, LOCK_EX), 0);
    ASSERT_FALSE(WriteFileAtomically(path, [](std::ostream& out) { out << "new"; }));
    ::close(inUse);
    EXPECT_EQ(Read(path), "new");
    auto left = Others({"target.txt"});
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left,
              (std::vector<std::string>{".other.txt.tmp-Ab12Cd", ".target.txt.tmp-InUse1", ".target.txt.tmp-toolong"}));
}

TEST_F(PatientFileIOTest, OpenRefusesWhatIsNotARegularFileWithoutReading)
{
    const std::string zero = PathOf("zero"), fifo = PathOf("fifo");
    const bool devices = MakeDevice(zero, 5);
    // The device, the fifo and the link to the fifo must all be refused with the same message and
    // leave the ten records.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0); // no writer: reading would wait for ever
    fs::create_symlink(fifo, PathOf("link-to-fifo"));
    for (const char* name : {"zero", "fifo", "link-to-fifo"}) {
        SCOPED_TRACE(name);
        if (std::string(name) == "zero" && !devices)
            continue;
        PatientFile file = TenPatients();
        const auto error = OpenPatientFile(file, PathOf(name));
        ASSERT_TRUE(error);
        EXPECT_EQ(
            *error,
            "Could not open '" + PathOf(name)
                + "': it is not a regular file (a device, a pipe or a socket), and only a patient file can be opened");
        EXPECT_EQ(file.Count(), 10);
    }

    // A sparse file one byte beyond the largest patient file: refused without reading a byte.
    const std::string huge = Write("huge.txt", "v6\n1\n");
    // truncate extends the file sparsely to one byte past kMaxPatientFileBytes; the size must be
    // judged before any reading, and the check is skipped where the file system refuses the size.
    if (::truncate(huge.c_str(), static_cast<off_t>(kMaxPatientFileBytes + 1)) == 0) {
        PatientFile file = TenPatients();
        const auto error = OpenPatientFile(file, huge);
        ASSERT_TRUE(error);
        EXPECT_EQ(*error, "Could not open '" + huge + "': " + PatientFileTooLargeMessage());
        EXPECT_EQ(file.Count(), 10);
    }
}

TEST(ExampleFile, IsReadAndWrittenBackUnchanged)
{
    // The example file shipped with the sources must read as V6 with at least six records and
    // format back to its own bytes, both from its text and through OpenPatientFile into a list.
    const std::string path = std::string(CORVANE_SOURCE_DIR) + "/examples/families.txt";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::ostringstream text;
    text << in.rdbuf();
    const PatientFileReadResult read = ReadPatientFile(text.str());
    ASSERT_TRUE(read.Ok()) << read.error;
    EXPECT_GE(read.records.size(), 6u);
    EXPECT_EQ(read.version, PatientFileVersion::V6);
    EXPECT_EQ(FormatPatientFile(read.records), text.str());

    // The window's list, compact, gives the same bytes.
    PatientFile file;
    ASSERT_FALSE(OpenPatientFile(file, path));
    EXPECT_EQ(FormatPatientFile(file), text.str());
}

namespace {

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Puts '\r' before each '\n', so "a\nb\n" becomes "a\r\nb\r\n"; a "\r\n" already present would
// become "\r\r\n".
std::string WithCrLf(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace

// Read and written again with no edit, every file the tests use comes back byte for byte: with
// its line ends ("\r\n" from Windows), its byte-order mark and ids that are not UTF-8, through
// every reader and writer (the whole-text reader, the list the window and the page hold, the
// record-at-a-time reader and writer that convert uses, in large and in tiny chunks).
TEST_F(PatientFileIOTest, EveryValidFileComesBackByteForByte)
{
    const std::string example = FileText(std::string(CORVANE_SOURCE_DIR) + "/examples/families.txt");
    const std::string impossible = FileText(std::string(CORVANE_TEST_DATA) + "/impossible_values.txt");
    ASSERT_FALSE(example.empty());
    ASSERT_FALSE(impossible.empty());
    std::string latin1 = example;
    // Replaces the nine bytes of YoungW-01 with an id of nine bytes that the Latin-1 cases use, so
    // only that id changes.
    latin1.replace(latin1.find("YoungW-01"), 9, "M\xFCller-01");
    const struct {
        const char* name;
        std::string text;
        PatientFileLayout layout;
    } cases[] = {
        {"example", example, {}},
        {"values out of range", impossible, {}},
        {"example with CRLF", WithCrLf(example), {LineEnding::CrLf, false}},
        {"example with CRLF and a byte-order mark", "\xEF\xBB\xBF" + WithCrLf(example), {LineEnding::CrLf, true}},
        {"example with a byte-order mark", "\xEF\xBB\xBF" + example, {LineEnding::Lf, true}},
        {"Latin-1 id", latin1, {}},
        {"Latin-1 id with CRLF", WithCrLf(latin1), {LineEnding::CrLf, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PatientFileReadResult read = ReadPatientFile(c.text);
        ASSERT_TRUE(read.Ok()) << read.error;
        // The layout records the line ending and whether a byte-order mark was present; the cases
        // with the default layout are the plain Lf ones without a mark.
        EXPECT_EQ(read.layout, c.layout);
        EXPECT_EQ(FormatPatientFile(read.records, read.layout), c.text);

        const std::string path = Write("file.txt", c.text);
        PatientFile file;
        ASSERT_FALSE(OpenPatientFile(file, path));
        EXPECT_EQ(file.Layout(), c.layout);
        ASSERT_FALSE(SavePatientFile(file, PathOf("saved.txt")));
        EXPECT_EQ(Read(PathOf("saved.txt")), c.text);
        PatientFile fromText;
        // The same text given directly instead of through a file must also format back unchanged.
        ASSERT_FALSE(OpenPatientFileText(fromText, c.text, "file.txt"));
        EXPECT_EQ(FormatPatientFile(fromText), c.text);

        // The chunk sizes include the default, 1 and 3 bytes, so tokens, "\r\n" pairs and the
        // byte-order mark are split across chunk borders and must still read back the same.
        for (const std::size_t chunk : {PatientFileReader::kDefaultChunkBytes, std::size_t{1}, std::size_t{3}}) {
            SCOPED_TRACE(chunk);
            std::istringstream in(c.text);
            PatientFileReader reader(in, chunk);
            ASSERT_FALSE(reader.ReadHeader());
            std::ostringstream out;
            // The writer takes the announced count and layout from the reader's header, so the
            // header it writes matches the input's.
            PatientFileWriter writer(out, static_cast<std::size_t>(reader.AnnouncedCount()), reader.Layout());
            PatientRecord record;
            for (int i = 0; i < reader.AnnouncedCount(); ++i) {
                ASSERT_FALSE(reader.ReadNext(record));
                writer.Write(record);
            }
            writer.Finish();
            // Finish reports no error here, since nothing follows the last announced record in any
            // valid case.
            EXPECT_FALSE(reader.Finish());
            EXPECT_EQ(out.str(), c.text);
        }
    }
}

TEST_F(PatientFileIOTest, ANewListIsWrittenWithLineFeedsWhateverWasOpenBefore)
{
    PatientFile file;
    // A CRLF text gives a list whose layout is CrLf; New must reset the layout as well as the
    // records, so the next save uses line feeds only.
    ASSERT_FALSE(OpenPatientFileText(file, WithCrLf(ThreePatients()), "three.txt"));
    ASSERT_EQ(file.Layout().lineEnding, LineEnding::CrLf);
    file.New();
    EXPECT_EQ(FormatPatientFile(file), FormatPatientFile(PatientFile{}));
    EXPECT_EQ(FormatPatientFile(file).find('\r'), std::string::npos);
}
