# Shortcuts for dev.sh (which also installs missing packages).
.PHONY: play test sanitize
play:
	bash dev.sh play
test:
	bash dev.sh test
sanitize:
	bash dev.sh sanitize
