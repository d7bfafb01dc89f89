#pragma once
// `quarn battle`: one whole battle without a screen. The battle scene is built
// as in the client, on a manual clock stepped 1/60 s a frame as fast as the
// machine goes, with the headless presentation (HeadlessNeighbours), the master
// data of the resources and the hand-off the arguments describe (BattleArguments);
// the deck's units go into the user tables held in memory. It prints the
// outcome, the clear rank, the game time, the frames, the defeated enemies and
// the fields of the result body.
//
// Offline the result is not posted: the body is printed as it would be sent.
// With --online the battle is first started on the game server `quarn` would
// use (the local development server in-process, or --server), whose answer
// gives the start cost and the drop count, and its result is posted there; the
// answer's rewards are printed by the end dialog.
//
// Exit codes: 0 a battle fought to its verdict, 1 a battle that could not be
// set up, started, finished within its time limit or posted, 2 bad input (the
// message names the option or the field).
//
// The models of the battle's units come from the built-in sample models (the
// client takes them from the content's bundles, which this run does not
// download) and stay registered after the run, as do the scenes it registers.
//
// Runs on the calling thread, which must be the only one using the client. It
// works in a temporary folder of its own (preferences, persistent data), so a
// player's data is left as it was, and leaves the master and user tables empty.

#include <iosfwd>
#include <string>
#include <vector>

namespace Quarn::Headless {

// `args` are the arguments after "battle".
int RunBattleCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The same with the arguments after "battle" (argv[0] is the first of them),
// printing to standard output and standard error.
int RunBattleCommand(int argc, char** argv);

} // namespace Quarn::Headless
