#pragma once
// Settings of the installation that must never live in the code: the
// database role password and the host stand-in's login. They come from the
// environment or from the settings file, which only its owner may read.
#include <map>
#include <string>

namespace settings {

// $XDG_CONFIG_HOME/orvex/orvex.conf, or ~/.config/orvex/orvex.conf.
std::string settingsFilePath();

// A value of the settings file ("group/key"); "" when the file or the key is missing.
std::string setting(const std::string& key);

// The password of the database role ORVEX_USER: $ORVEX_ROLE_PASSWORD, else
// "database/role_password" of the settings file; "" when neither is set.
std::string rolePassword();

// "SET ROLE ORVEX_USER IDENTIFIED BY" with the password quoted. Throws the
// server's ORA-01979 (naming the settings, never the password) when the
// password is empty or holds a double quote, which would end the quoting.
// The server never echoes this statement, so the password reaches no message.
std::string setRoleStatement(const std::string& password);

// Writes a new settings file with these "group/key" values, readable and
// writable by its owner only. Throws std::runtime_error when it cannot.
void writeSettingsFile(const std::map<std::string, std::string>& values);

}  // namespace settings
