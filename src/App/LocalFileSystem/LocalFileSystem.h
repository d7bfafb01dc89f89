#pragma once
// The master tables and the master version list kept on the device between runs:
// one file per table in one folder under the persistent data folder, folder and
// file named by the MD5 digests of readable names, content the table's JSON text
// encrypted with ZR::Encrypt under this class's own key and IV.
//
//   master folder   <persistent data folder>/<Md5Sum("Master")>
//   file of name n  <master folder>/<Md5Sum(n with every "/" replaced by "___")>
//
// The key and IV are build settings ("LocalFileSystemKey", "LocalFileSystemIv",
// 32 printable ASCII characters each) read through App::Settings; they must stay
// the same from one client version to the next, since earlier files must still be
// read. They only keep the files from being read or edited casually: the client
// that holds them is on the device too. They are never logged.
//
// Writing goes through Engine::Files' atomic replace, so an interrupted save
// leaves the previous file whole. Reading never fails on the content of a file:
// a missing file, one that is not Base64 text, or one that does not decrypt reads
// as the empty text, the "no local copy" every caller knows (the table is then
// downloaded again). Other file-system failures (no permission, disk full) throw
// Engine::IOException to the caller; a key or IV setting that is missing or of
// the wrong form throws App::SettingsException.
//
// Main thread only.

#include <string>
#include <string_view>
#include <vector>

namespace App {

class LocalFileSystem {
public:
    LocalFileSystem() = delete;

    // The readable name of the master folder.
    static constexpr std::string_view PREFIX_MASTER_NAME = "Master";
    // The folder of the development copies among the built-in resources.
    static constexpr std::string_view PREFIX_RESOURCE_DEBUG_LOCAL_MASTER_NAME = "DebugLocalMaster";

    // The names of the two settings holding the cipher key and IV.
    static constexpr std::string_view KeySettingName = "LocalFileSystemKey";
    static constexpr std::string_view IvSettingName = "LocalFileSystemIv";

    // Writes the encrypted text as the file of that name, creating the master
    // folder when missing and replacing an existing file. False (logged, the
    // previous file kept) when the text could not be encrypted.
    static bool SaveLocalMasterData(std::string_view iJson, std::string_view iMasterDataName);
    // The decrypted text of the file of that name; "" when the folder or file is
    // missing or the file cannot be decrypted.
    static std::string LoadLocalMasterData(std::string_view iMasterDataName);
    // Deletes every file directly inside the master folder (the folder and any
    // sub-folders stay); nothing when there is no folder.
    static void DeleteLocalMasterDataAll();
    // Deletes the file of that name when it exists.
    static void DeleteLocalMasterData(std::string_view iMasterDataName);

    // The master folder; with iIsRelease false the readable form
    // <persistent data folder>/Master.
    static std::string GetLocalMasterDataDirectoryPath(bool iIsRelease = true);
    // The full path of a name's file, always in the (release) master folder.
    static std::string GetLocalMasterDataFileFullPath(std::string_view iMasterDataName);
    // The file name of a name: every "/" replaced by "___", then, when
    // iIsRelease, its MD5 digest.
    static std::string GetLocalMasterDataName(std::string_view iMasterDataName, bool iIsRelease = true);

    // General forms. iIsRelease false writes and reads plain text (development
    // copies only).
    // Creates the folder when missing; writes the text (encrypted when
    // iIsRelease) as the whole file, replacing it atomically. False (logged, the
    // previous file kept) when the text could not be encrypted.
    static bool SaveLocalData(const std::string& iDirectoryPath, const std::string& iDataPath, std::string_view iJson,
                              bool iIsRelease = true);
    // "" when the folder or the file is missing; otherwise the file's text,
    // decrypted when iIsRelease ("" when it does not decrypt, logged).
    static std::string LoadLocalData(const std::string& iDirectoryPath, const std::string& iDataPath,
                                     bool iIsRelease = true);
    // Deletes each file directly inside the folder, when the folder exists.
    static void DeleteLocalDataAll(const std::string& iDirectoryPath);
    // Deletes the file when it exists.
    static void DeleteLocalData(const std::string& iDataPath);
    // Copies each file directly inside the source folder to the target folder
    // (created when missing) under its own name, replacing existing ones, except
    // the files whose full path contains any of iIgnoreFileNames. Nothing when
    // the source folder does not exist.
    static void CopyLocalDataAll(const std::string& iDirectoryPath, const std::string& iCopyDirectoryPath,
                                 const std::vector<std::string>& iIgnoreFileNames);

#if QUARN_DEVELOPMENT_BUILD
    // Development tools, present in development builds only. They work on the
    // project folders under the application data path (set by the tool) and on
    // the built-in resources.

    // The folder holding the project's "LocalData" and "Resources" folders.
    static void SetApplicationDataPath(std::string iPath);
    // Throws Engine::InvalidOperationException when no path was set.
    static const std::string& GetApplicationDataPath();

    // Encrypts each plain file of <data path>/LocalData/Master (".DS_Store" and
    // ".meta" files left out) into <data path>/Resources/DebugLocalMaster, named
    // by the release file name of its own file name with ".txt" appended.
    static void CreateDebugLocalMaster();
    // The decrypted text of the built-in text resource "DebugLocalMaster/" + the
    // release file name of iMasterName; "" when there is none or it does not
    // decrypt. Needs the live engine runtime (Engine::Resources).
    static std::string LoadDebugLocalMasterData(std::string_view iMasterName);
    // Deletes <data path>/Resources/DebugLocalMaster with its content, when it
    // exists.
    static void DeleteDebugLocalMaster();
#endif
};

} // namespace App
