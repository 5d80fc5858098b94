// What a restore takes from an unpacked archive: only the entries its listing stores as plain names at its
// top, each checked before anything moves.
#pragma once

#include <string>
#include <vector>

#include "platform/sys/file_switch.h"

inline constexpr const char* kNotABackup = "这不是本系统的备份文件，数据恢复失败！原有数据没有改动。";

// The names of the entries that a listing of the archiver ("l -slt") gives as plain files at the top: no
// folder part, no "..", no leading "/", no folder or link. A leading "./" is read as the plain name.
std::vector<std::string> PlainEntries(const std::string& listing);

// The refusal of an archive by its listing alone, before anything is unpacked: one holding a symbolic or
// hard link of any name, named as the other refused entries are (the program's backups hold none, and the
// archiver fails on a link leading out of the folder), or one without the marker and the two main tables
// as plain files. "" when the listing passes.
std::string ListingRefusal(const std::string& listing);

struct RestorePlan {
    std::string refusal; // the message when the archive is not restored; "" when it is
    std::vector<SwitchedFile> files;
};

// The files of `unpacked` (the archive unpacked with its paths) that replace those of the data folder:
// the table files the system knows (whole, with their columns; each rebuilt into the folder `rebuilt`
// from the system's definition, with the offered rows), the settings text and tavo20.db. The marker and
// the two main tables must be among the entries. A file that cannot be rebuilt for want of room (or another
// fault of the data folder's disk) refuses the restore with that reason.
RestorePlan PlanRestore(const std::string& listing, const std::string& unpacked, const std::string& rebuilt,
                        const std::string& dataFolder);
