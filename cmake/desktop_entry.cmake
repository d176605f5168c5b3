# Run at installation time: writes the menu entry for vozaviv with the full
# path of the installed program, so that the menu starts it whether or not
# the prefix's bin folder is on the desktop's PATH (~/.local, /opt/...).
# In: zelbar_desktop_template, zelbar_bindir, zelbar_datadir, zelbar_stage_dir.

set(program "${CMAKE_INSTALL_PREFIX}/${zelbar_bindir}/vozaviv")
# A desktop entry's Exec quotes an argument in double quotes, with \ " ` $
# escaped by a backslash; the value as a whole is then a string whose
# backslashes are doubled again, and whose % are doubled for field codes.
string(REPLACE [[\]] [[\\]] quoted "${program}")
string(REPLACE [["]] [[\"]] quoted "${quoted}")
string(REPLACE [[`]] [[\`]] quoted "${quoted}")
string(REPLACE [[$]] [[\$]] quoted "${quoted}")
set(quoted "\"${quoted}\"")
string(REPLACE [[\]] [[\\]] quoted "${quoted}")
string(REPLACE [[%]] [[%%]] ZELBAR_DESKTOP_EXEC "${quoted}")

# Staged in a folder of this installation's own: several may run at once.
string(RANDOM LENGTH 12 stage_name)
set(staged "${zelbar_stage_dir}/desktop-entry-${stage_name}/vozaviv.desktop")
configure_file("${zelbar_desktop_template}" "${staged}" @ONLY)
file(INSTALL "${staged}" DESTINATION "${CMAKE_INSTALL_PREFIX}/${zelbar_datadir}/applications")
get_filename_component(stage_folder "${staged}" DIRECTORY)
file(REMOVE_RECURSE "${stage_folder}")
