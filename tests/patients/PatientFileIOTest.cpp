#include "patients/PatientFileIO.h"

#include "patients/AtomicFile.h"
#include "patients/PatientFileFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class PatientFileIOTest : public testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        m_dir = fs::temp_directory_path()
            / ("corvane-io-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_dir, ec);
    }

    std::string PathOf(const std::string& name) const { return (m_dir / name).string(); }

    std::string Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(PathOf(name), std::ios::binary) << text;
        return PathOf(name);
    }

    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Names in the folder other than the ones given.
    std::vector<std::string> Others(const std::vector<std::string>& known) const
    {
        std::vector<std::string> others;
        for (const auto& entry : fs::directory_iterator(m_dir)) {
            const std::string name = entry.path().filename().string();
            if (std::find(known.begin(), known.end(), name) == known.end())
                others.push_back(name);
        }
        return others;
    }

    static PatientFile TenPatients()
    {
        PatientFile file;
        file.Records().resize(10);
        for (int i = 0; i < 10; ++i)
            file.Records()[static_cast<std::size_t>(i)].id = "Old" + std::to_string(i);
        file.SetCurrentIndex(6);
        return file;
    }

    fs::path m_dir;
};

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
    ASSERT_FALSE(OpenPatientFile(file, Write("three.txt", ThreePatients())));
    ASSERT_EQ(file.Count(), 3);
    EXPECT_EQ(file.CurrentIndex(), 0);
    EXPECT_EQ(file.Current().id, "A1");
    EXPECT_EQ(file.Current().age, 35);
    EXPECT_EQ(file.Records()[2].id, "*");
}

TEST_F(PatientFileIOTest, RefusedFilesLeaveTheListUntouched)
{
    const std::string good = ThreePatients();
    const struct {
        const char* name;
        std::string text;
        std::string message; // empty: only check that some message naming a record is given
    } cases[] = {
        {"count 0", "v6\n0\n", "No. of patients specified incorrectly"},
        {"empty file", "", "No. of patients specified incorrectly"},
        {"count 100001", "v6\n100001\n" + good.substr(5), "No. of patients specified incorrectly"},
        {"short record", good.substr(0, good.size() - 20), "Record 3"},
        {"bad token", good.substr(0, good.size() - 2) + "x\n", "Record 3"},
        {"extra record", good + good.substr(5), "The file announces 3 patients"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PatientFile file = TenPatients();
        const auto error = OpenPatientFile(file, Write("bad.txt", c.text));
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->rfind(c.message, 0), 0u) << *error;
        ASSERT_EQ(file.Count(), 10);
        EXPECT_EQ(file.CurrentIndex(), 6);
        EXPECT_EQ(file.Records()[9].id, "Old9");
    }
}

TEST_F(PatientFileIOTest, OpenNamesThePathAndReasonWhenTheFileCannotBeRead)
{
    PatientFile file = TenPatients();
    const std::string missing = PathOf("missing.txt");
    const auto error = OpenPatientFile(file, missing);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, "Could not open '" + missing + "': " + std::strerror(ENOENT));
    EXPECT_EQ(file.Count(), 10);

    const auto folder = OpenPatientFile(file, m_dir.string());
    ASSERT_TRUE(folder.has_value());
    EXPECT_NE(folder->find(std::strerror(EISDIR)), std::string::npos) << *folder;
}

TEST_F(PatientFileIOTest, SaveThenOpenIsByteIdenticalAndAlwaysWritesV6)
{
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
    ASSERT_FALSE(SavePatientFile(again, path));
    EXPECT_EQ(Read(path), saved);
    EXPECT_EQ(Others({"beta.txt", "saved.txt"}), std::vector<std::string>{});
}

TEST_F(PatientFileIOTest, SaveReplacesTheFileKeepingItsPermissions)
{
    const std::string path = Write("kept.txt", "old contents");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    PatientFile file;
    ASSERT_FALSE(SavePatientFile(file, path));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(Read(path), FormatPatientFile(file.Records()));
}

TEST_F(PatientFileIOTest, FailedSaveLeavesTheTargetAndNoTemporaryFile)
{
    const std::string path = Write("target.txt", "precious");
    const std::string expectedPrefix = "Could not save '" + path + "': ";

    // The writer reports a failure half-way.
    auto error = WriteFileAtomically(
        path,
        [](std::ostream& out) {
            out << "partial";
            out.setstate(std::ios::badbit);
        },
        [] { return std::string("the evaluation stopped"); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, expectedPrefix + "the evaluation stopped");
    EXPECT_EQ(Read(path), "precious");
    EXPECT_EQ(Others({"target.txt"}), std::vector<std::string>{});

    // The writer throws.
    error = WriteFileAtomically(path, [](std::ostream& out) {
        out << "partial";
        throw std::runtime_error("out of memory");
    });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, expectedPrefix + "out of memory");
    EXPECT_EQ(Read(path), "precious");
    EXPECT_EQ(Others({"target.txt"}), std::vector<std::string>{});

    // The folder does not exist.
    const std::string nowhere = PathOf("no-such-folder/file.txt");
    error = SavePatientFile(PatientFile{}, nowhere);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, "Could not save '" + nowhere + "': " + std::strerror(ENOENT));

    // The target is a folder.
    error = SavePatientFile(PatientFile{}, m_dir.string());
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(std::strerror(EISDIR)), std::string::npos) << *error;
}

TEST_F(PatientFileIOTest, SaveIntoAReadOnlyFolderFailsAndKeepsTheTarget)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "folder permissions do not bind the superuser";
    const std::string path = Write("target.txt", "precious");
    fs::permissions(m_dir, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const auto error = SavePatientFile(PatientFile{}, path);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, "Could not save '" + path + "': " + std::strerror(EACCES));
    EXPECT_EQ(Read(path), "precious");
}

TEST_F(PatientFileIOTest, SaveThroughASymbolicLinkReplacesTheLinkedFile)
{
    const std::string real = Write("real.txt", "old");
    const std::string link = PathOf("link.txt");
    fs::create_symlink(real, link);
    ASSERT_FALSE(SavePatientFile(PatientFile{}, link));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(real), FormatPatientFile(PatientFile{}.Records()));
}

TEST(ExampleFile, IsReadAndWrittenBackUnchanged)
{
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
}
