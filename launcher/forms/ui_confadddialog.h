// form of ConfAddDialog
